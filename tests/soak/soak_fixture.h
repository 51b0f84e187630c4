// The soak: the designer run headless in process through a long key script made of one round
// repeated (tests/soak/round.keys), the heap in use and the main menu sampled at every repaint, and
// the files the run leaves compared with references written by a run of the normal build.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define KREMIKA_HEAP_FROM_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KREMIKA_HEAP_FROM_SANITIZER 1
#endif
#endif
#if defined(KREMIKA_HEAP_FROM_SANITIZER)
// The sanitizer's allocator keeps the count of what is allocated; its header does not come with
// every compiler, the function does.
extern "C" size_t __sanitizer_get_current_allocated_bytes(void);
#else
#include <malloc.h>
#endif

#include <gtest/gtest.h>

#include "device/windowed_device.h"
#include "platform/key_script.h"
#include "platform/platform.h"
#include "platform/presenter.h"
#include "shell/shell.h"
#include "tests/support/files.h"
#include "tests/support/golden.h"
#include "view/menu.h"
#include "view/redraw.h"

namespace soak {

namespace fs = std::filesystem;

// The bytes the program's allocations hold now: the sanitizer's count in a sanitized build, the C
// library's otherwise.
inline size_t HeapInUse()
{
#if defined(KREMIKA_HEAP_FROM_SANITIZER)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

// The long script: the round's start, then the round as often as asked, a last mark, the shot of the
// final screen ("final.png") and the exit. Before the first round the view is put where every round
// leaves it.
inline std::string SoakScript(int rounds)
{
    const std::string round = ReadBytes(TestDataPath("soak/round.keys"));
    std::string s = "<Ahead 100000> ! V 0 1 E B\n";
    for (int i = 0; i < rounds; i++)
        s += round;
    return s + "<Repaint>\n<Shot final.png>\n<C-z> 0\n";
}

// The input events of a script: what a person at the keyboard and the pointer does.
inline int32_t InputEvents(const std::string &script)
{
    std::vector<KeyScriptEvent> events;
    std::string error;
    if (!ParseKeyScript(script, &events, &error))
        return -1;
    int32_t n = 0;
    for (const KeyScriptEvent &e : events)
        n += e.kind == KS_KEY || e.kind == KS_MOVE || e.kind == KS_LCLICK || e.kind == KS_RCLICK ||
             e.kind == KS_CLOSE || e.kind == KS_REPAINT || e.kind == KS_RESIZE;
    return n;
}

// One repaint seen: the heap in use and whether the main menu with the soak section's count was up.
struct SoakSample {
    size_t heap;
    bool atMainMenu;
};

struct SoakWatchRecord {
    std::vector<SoakSample> samples; // reserved before the run, so that sampling allocates nothing
    Text mainTitle;                  // the main menu's title line with the soak section's count
};
inline SoakWatchRecord SoakWatch;

inline void SampledRepaint(void)
{
    WID_REDRAW();
    if (SoakWatch.samples.size() < SoakWatch.samples.capacity())
        SoakWatch.samples.push_back(SoakSample{HeapInUse(), MenuItems[0] == SoakWatch.mainTitle});
}

// The files a soak starts from: the example section, and the files each round writes over.
inline void SoakFolder(const fs::path &dir)
{
    fs::copy_file(ExamplePath("PIPEBOLT.ZEL"), dir / "SOAK.ZEL", fs::copy_options::overwrite_existing);
    fs::copy_file(ExamplePath("PIPEBOLT.ZEL"), dir / "ROUND.ZEL", fs::copy_options::overwrite_existing);
    WriteBytes(dir / "ROUND.UGF", "old\r\n");
    WriteBytes(dir / "ROUND.GEO", "old\r\n");
}

// The files a soak leaves, compared with the references.
constexpr const char *SOAK_OUTPUTS[] = {"ROUND.ZEL", "ROUND.UGF", "ROUND.GEO", "final.png"};

} // namespace soak
