// The program shell: the whole run of the designer.
#include "shell/shell.h"

#include "shell/demo.h"

void KremikaRun(int, const Text *)
{
    DemoRun();
}
