// The soak: more than 100 000 keys, clicks and window events through every command and view of the
// designer, headless and in process. Every round comes back to the main menu with the soak's
// section; the heap in use once 10 000 keys have gone equals the heap at the end; the run leaves the
// files of the references; and in the sanitizer build LeakSanitizer checks at the test's exit that
// nothing leaked. KREMIKA_SOAK_ROUNDS sets another number of rounds (scripts/soak runs the
// full length in both builds and compares their files).
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "section/profiles.h"
#include "tests/soak/soak_fixture.h"

namespace soak {
namespace {

// Rounds enough for more than 100 000 input events.
constexpr int FULL_ROUNDS = 271;
constexpr int32_t FULL_KEYS = 100000;
constexpr int32_t WARM_KEYS = 10000;

int Rounds()
{
    const char *env = std::getenv("KREMIKA_SOAK_ROUNDS");
    const int n = env != nullptr ? std::atoi(env) : 0;
    return n > 0 ? n : FULL_ROUNDS;
}

Text MainTitle(int16_t count)
{
    const Text keep = MenuItems[0];
    MENU_ITEM_VALUE(0, Cp866("Конструктор сечений. Профилей"), count, 4, 0);
    const Text made = MenuItems[0];
    MenuItems[0] = keep;
    return made;
}

TEST(Soak, ALongRunComesBackToItsStartHoldsItsHeapAndLeavesTheReferenceFiles)
{
    const fs::path home = fs::current_path();
    const fs::path dir = fs::temp_directory_path() / ("kremika-soak-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    SoakFolder(dir);
    fs::current_path(dir);

    const int rounds = Rounds();
    const std::string round = ReadBytes(TestDataPath("soak/round.keys"));
    const int32_t perRound = InputEvents(round);
    ASSERT_GT(perRound, 100);
    const std::string script = SoakScript(rounds);
    const int32_t keys = InputEvents(script);
    if (rounds == FULL_ROUNDS) {
        EXPECT_GE(keys, FULL_KEYS);
    }
    std::printf("[ soak ] %d rounds of %d input events, %d in all\n", rounds, perRound, keys);

    HeadlessOptions options;
    options.shotDir = dir.string();
    std::string error;
    PlatReset();
    ASSERT_TRUE(HeadlessConfigureText(options, script, &error)) << error;
    PlatUsePresenter(&HeadlessPresenter);
    DeviceReset();
    LinkWindowedDevice();
    const Text args[] = {Cp866("SOAK")};
    KREMIKA_START(1, args);
    SoakWatch.samples.clear();
    SoakWatch.samples.reserve(static_cast<size_t>(rounds) * 16 + 16);
    SoakWatch.mainTitle = MainTitle(3);
    *DeviceHost.RepaintHook = SampledRepaint;
    KREMIKA_MAIN_LOOP();
    KREMIKA_SHUTDOWN();

    // Every round's repaints, the same number each, and the last mark after them.
    const std::vector<SoakSample> &s = SoakWatch.samples;
    ASSERT_GE(s.size(), 2u);
    const size_t per = (s.size() - 1) / static_cast<size_t>(rounds);
    ASSERT_EQ(per * static_cast<size_t>(rounds) + 1, s.size()) << "a round's repaints differ from the others'";
    for (size_t r = 0; r <= static_cast<size_t>(rounds); r++)
        EXPECT_TRUE(s[r * per].atMainMenu) << "round " << r << " did not start at the main menu of the section";
    // The heap of the first round that starts after 10 000 keys, against the heap at the end.
    const size_t warm = static_cast<size_t>((WARM_KEYS + perRound - 1) / perRound);
    if (warm < static_cast<size_t>(rounds)) {
        EXPECT_EQ(s[warm * per].heap, s.back().heap) << "heap in use after " << warm * perRound << " keys, at the end";
    }
    std::printf("[ soak ] heap in use at round %zu: %zu bytes, at the end: %zu bytes\n", warm,
                s[std::min(warm, static_cast<size_t>(rounds)) * per].heap, s.back().heap);

    // The files the run leaves, as the references hold them; none of the overflow files is left.
    EXPECT_FALSE(fs::exists(dir / "BUF.TMP"));
    EXPECT_FALSE(fs::exists(dir / "BUFN.TMP"));
    if (rounds == FULL_ROUNDS) {
        for (const char *name : SOAK_OUTPUTS) {
            const std::string reference = "soak/expected/" + std::string(name);
            if (std::string(name).size() > 4 && std::string(name).substr(std::string(name).size() - 4) == ".png") {
                EXPECT_TRUE(PngMatchesGolden(reference, (dir / name).string())) << name;
                continue;
            }
            if (std::getenv("KREMIKA_ACCEPT") != nullptr) {
                fs::create_directories(fs::path(TestDataPath(reference)).parent_path());
                WriteBytes(TestDataPath(reference), ReadBytes(dir / name));
            }
            EXPECT_TRUE(ReadBytes(dir / name) == ReadBytes(TestDataPath(reference))) << name << " differs from " << reference;
        }
    }
    fs::current_path(home);
    fs::remove_all(dir);
}

} // namespace
} // namespace soak
