// Fonts by game name, measuring with drawing off, byte-cut UTF-8.
#include "display_fixture.h"

using namespace eng;
using displaytest::DisplayTest;

TEST(Fonts, GameNamesMapToInstalledFaces) {
    const std::pair<const char*, const char*> table[] = {
        {"Insane Hours 2", "BebasNeue-Bold.otf"}, {"EurostileBold", "Play-Bold.otf"},
        {"Eurostile-Bold", "Play-Bold.otf"},      {"Futura-Medium", "DejaVuSans.ttf"},
        {"Arial", "DejaVuSans.ttf"},              {"Helvetica", "DejaVuSans.ttf"},
        {"Courier New", "DejaVuSansMono.ttf"},    {"Comic Whatever", "DejaVuSans.ttf"},
        {"", "DejaVuSans.ttf"},
    };
    for (auto [name, file] : table) {
        std::string f = fonts::fileFor(name);
        EXPECT_NE(f.find(file), std::string::npos) << name << " -> " << f;
    }
}

TEST(Fonts, SafeUtf8DropsOnlyAnIncompleteTail) {
    const std::pair<std::string, std::string> table[] = {
        {"", ""},
        {"abc", "abc"},
        {"a\xC3", "a"},                  // first byte of a 2-byte character
        {"a\xC3\xA9", "a\xC3\xA9"},      // complete
        {"a\xE2\x82", "a"},              // 2 of 3
        {"a\xE2\x82\xAC", "a\xE2\x82\xAC"},
        {"\xF0\x9F\x98", ""},            // 3 of 4
        {"x\xF0\x9F\x98\x80", "x\xF0\x9F\x98\x80"},
        {"\x82", ""},                    // a lone continuation byte
    };
    for (const auto& [in, out] : table) EXPECT_EQ(fonts::safeUtf8(in), out) << in.size();
}

TEST_F(DisplayTest, TextsAreMeasuredWithoutARenderer) {
    auto shortText = display::newText(nullptr, "Hi", 100, 100, "Insane Hours 2", 20);
    auto longText = display::newText(nullptr, "Hi there, a longer line", 100, 100, "Insane Hours 2", 20);
    EXPECT_GT(shortText->width(), 0);
    EXPECT_GT(longText->width(), shortText->width());
    EXPECT_GT(shortText->height(), 10);
    EXPECT_LT(shortText->height(), 40);
    // Centred on (x, y).
    EXPECT_NEAR(shortText->contentBounds().centerX(), 100, 1e-9);
    // Measuring a byte-cut line equals measuring it without the broken tail.
    std::string line = "Caf\xC3\xA9";
    auto cut = display::newText(nullptr, line.substr(0, 4), 0, 0, "EurostileBold", 12);
    auto plain = display::newText(nullptr, "Caf", 0, 0, "EurostileBold", 12);
    EXPECT_DOUBLE_EQ(cut->width(), plain->width());
    // Empty text: no width, a line's height.
    auto empty = display::newText(nullptr, "", 0, 0, "Arial", 12);
    EXPECT_DOUBLE_EQ(empty->width(), 0);
    EXPECT_GT(empty->height(), 0);
    // Bigger size, bigger box.
    auto big = display::newText(nullptr, "Hi", 0, 0, "Insane Hours 2", 40);
    EXPECT_NEAR(big->width() / shortText->width(), 2, 0.2);
}
