// Scripted runs through the whole stack below the program: key script, headless presenter, host
// layer and windowed device, as the program sees them through the device table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/graphics_device.h"
#include "device/windowed_device.h"
#include "platform/platform.h"
#include "platform/presenter.h"
#include "tests/support/device_start.h"

namespace {

class ScriptedRun : public ::testing::Test {
protected:
    void Start(const std::string &script)
    {
        HeadlessOptions options;
        options.width = 200;
        options.height = 150;
        std::string error;
        ASSERT_TRUE(HeadlessConfigureText(options, script, &error)) << error;
        StartWindowedDevice(&HeadlessPresenter);
    }
};

std::vector<int> MouseState()
{
    int16_t x = 0, y = 0, b = 0;
    GraphicsDevice.GetMouseState(&x, &y, &b);
    return {x, y, b};
}

std::vector<int> MousePos()
{
    int16_t x = 0, y = 0, b = 0;
    GraphicsDevice.GetMousePos(&x, &y, &b);
    return {x, y, b};
}

TEST_F(ScriptedRun, TwoClicksArriveAsAMoveAndAPressEach)
{
    Start("<LClick 10,20> <RClick 30,40>");
    const GraphicsDeviceTable &g = GraphicsDevice;
    // A poll right after other device calls is busy; the next, idle, hands over the move: the
    // pointer is there, no button yet.
    EXPECT_FALSE(g.KeyPressed());
    EXPECT_FALSE(g.KeyPressed());
    EXPECT_EQ(MouseState(), (std::vector<int>{10, 20, 0}));
    // The next idle point brings the press.
    EXPECT_EQ(g.ReadKey(), ' ');
    EXPECT_EQ(MouseState(), (std::vector<int>{10, 20, 1}));
    EXPECT_FALSE(g.KeyPressed()); // a key was just removed and the state read: busy
    EXPECT_FALSE(g.KeyPressed());
    EXPECT_EQ(MouseState(), (std::vector<int>{30, 40, 0}));
    EXPECT_EQ(g.ReadKey(), 13);
    EXPECT_EQ(MouseState(), (std::vector<int>{30, 40, 2}));
    // Placing the pointer sends a move even where it already is: the button code is 0 again, so a
    // click already read never ends the next cursor input.
    g.SetMousePos(30, 40);
    EXPECT_EQ(MousePos(), (std::vector<int>{30, 40, 0}));
}

int RepaintWidth = 0, RepaintHeight = 0, Repaints = 0;

void NoteRepaint()
{
    Repaints++;
    RepaintWidth = GraphicsDevice.GetMaxX();
    RepaintHeight = GraphicsDevice.GetMaxY();
}

TEST_F(ScriptedRun, ResizeReachesTheRepaintHookWithTheNewSize)
{
    Start("<Resize 320,240> x");
    Repaints = 0;
    RepaintHook = NoteRepaint;
    EXPECT_EQ(GraphicsDevice.ReadKey(), 'x');
    EXPECT_EQ(Repaints, 1);
    EXPECT_EQ(RepaintWidth, 320);
    EXPECT_EQ(RepaintHeight, 240);
}

TEST_F(ScriptedRun, AheadHandsTheKeyOverAtTheThirdPoll)
{
    Start("<Ahead 3> k");
    const GraphicsDeviceTable &g = GraphicsDevice;
    // Busy polls, as a long redraw makes them: a device call between them keeps them from being idle.
    g.SetColor(1);
    EXPECT_FALSE(g.KeyPressed());
    g.SetColor(2);
    EXPECT_FALSE(g.KeyPressed());
    g.SetColor(3);
    EXPECT_TRUE(g.KeyPressed());
    EXPECT_EQ(g.ReadKey(), 'k');
}

TEST_F(ScriptedRun, TheEndOfTheScriptIsToldOnStderr)
{
    Start("a");
    EXPECT_EQ(GraphicsDevice.ReadKey(), 'a');
    EXPECT_EXIT(GraphicsDevice.ReadKey(), ::testing::ExitedWithCode(0), "key script ended");
}

} // namespace
