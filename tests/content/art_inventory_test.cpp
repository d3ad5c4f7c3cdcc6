// Every image the game reads must be in the build's resource folder, with its
// "@2" and "@4" variants, at the pixel size or frame grid the game cuts it by.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "../../tools/artgen/artInventory.h"
#include "services/heroineSheetData.h"

namespace {

// The format and the size mean something only when ok is true; the defaults describe a file that
// could not be read.
struct ImageInfo {
    bool ok = false;
    std::string format;  // "png" or "jpg"
    int width = 0, height = 0;
};

// Reads at most n bytes and shrinks the buffer to what really arrived. A missing file gives an
// empty buffer, which probe then reports as not ok.
std::vector<unsigned char> readHead(const std::string& path, size_t n) {
    std::ifstream f(path, std::ios::binary);
    std::vector<unsigned char> buf(n);
    f.read(reinterpret_cast<char*>(buf.data()), static_cast<std::streamsize>(n));
    buf.resize(static_cast<size_t>(f.gcount()));
    return buf;
}

// Takes format and size from the file's header without decoding the picture, and goes by the
// bytes, not the extension. Only the first 65536 bytes are read, so a JPEG whose frame header lies
// beyond them comes back as not ok.
ImageInfo probe(const std::string& path) {
    ImageInfo info;
    std::vector<unsigned char> b = readHead(path, 1 << 16);
    // Both formats store numbers with the high byte first: 0x02 0x58 is 600. These helpers check
    // no bounds, so the callers test the buffer's size first.
    auto be16 = [&](size_t i) { return (b[i] << 8) | b[i + 1]; };
    auto be32 = [&](size_t i) { return static_cast<int>((uint32_t(b[i]) << 24) | (b[i + 1] << 16) | (b[i + 2] << 8) | b[i + 3]); };
    static const unsigned char pngSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // After the 8-byte signature come a 4-byte length and the chunk type at 12, then the width at
    // 16 and the height at 20. That is why 24 bytes are needed.
    if (b.size() >= 24 && std::equal(pngSig, pngSig + 8, b.begin()) && b[12] == 'I' && b[13] == 'H') {
        info = {true, "png", be32(16), be32(20)};
        return info;
    }
    if (b.size() >= 4 && b[0] == 0xFF && b[1] == 0xD8) {
        size_t i = 2;
        // The furthest byte read in a pass is i + 8, which this bound keeps inside the buffer.
        while (i + 9 < b.size()) {
            if (b[i] != 0xFF) return info;
            unsigned m = b[i + 1];
            // Markers C0 to CF begin a frame header, except C4, C8 and CC, which carry no size. In
            // the header the height (offset 5) stands before the width (offset 7).
            if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) {
                info = {true, "jpg", be16(i + 7), be16(i + 5)};
                return info;
            }
            // The length counts its own two bytes but not the two of the marker. A segment at 2
            // with length 16 is followed by the next one at 20.
            i += 2 + static_cast<size_t>(be16(i + 2));
        }
    }
    return info;
}

// Without a dot, rfind gives npos and adding 1 wraps to 0, so the whole path comes back and
// matches no known extension.
std::string ext(const std::string& p) { return p.substr(p.rfind('.') + 1); }

// Finds a heroine sheet by its image path; null means that the path is none of the three.
const heroineSheetData::Sheet* packedSheet(const std::string& path) {
    for (const auto* s : {&heroineSheetData::kBlue, &heroineSheetData::kRed, &heroineSheetData::kWalk})
        if (path == s->image) return s;
    return nullptr;
}

}  // namespace

TEST(ArtInventory, TableListsEachImageOnceWithAUsableShape) {
    std::set<std::string> seen;
    for (const auto& a : artinv::kArt) {
        EXPECT_TRUE(seen.insert(a.path).second) << "listed twice: " << a.path;
        std::string e = ext(a.path);
        EXPECT_TRUE(e == "png" || e == "jpg") << a.path;
        // Searching backwards from position 0 can match only at the start, so this tests a prefix.
        EXPECT_EQ(std::string(a.path).rfind("sprites/", 0), 0u) << a.path;
        if (a.kind == artinv::Kind::Grid) {
            EXPECT_GT(a.frames, 0) << a.path;
            EXPECT_GT(a.cols, 0) << a.path;
        }
        if (a.kind == artinv::Kind::Packed) {
            EXPECT_NE(packedSheet(a.path), nullptr) << a.path;
        }
    }
    // 282 plain images and 21 sheets.
    EXPECT_EQ(artinv::kArtCount, 303u);
}

TEST(ArtInventory, HitFlashSilhouettesMatchTheirPartners) {
    for (const auto& a : artinv::kArt) {
        std::string p = a.path;
        auto at = p.find("_wht.");
        if (at == std::string::npos) continue;
        // Skipping 4 characters drops "_wht" and keeps the dot: "sprites/ship_wht.png" becomes
        // "sprites/ship.png".
        std::string partner = p.substr(0, at) + p.substr(at + 4);
        const artinv::ArtSpec* q = nullptr;
        for (const auto& b : artinv::kArt)
            if (partner == b.path) q = &b;
        ASSERT_NE(q, nullptr) << "no coloured partner for " << p;
        // Sizes are compared for plain images only; for the other kinds it is enough that the
        // partner is listed.
        if (a.kind == artinv::Kind::Image) {
            EXPECT_EQ(artinv::pixelWidth(a, 4), artinv::pixelWidth(*q, 4)) << p;
            EXPECT_EQ(artinv::pixelHeight(a, 4), artinv::pixelHeight(*q, 4)) << p;
        }
    }
}

TEST(ArtInventory, EveryImageExistsWithItsVariantsAtTheExpectedSize) {
    const std::string root = KIVEXE_RESOURCE_DIR;
    int checked = 0;
    for (const auto& a : artinv::kArt) {
        const heroineSheetData::Sheet* sheet = packedSheet(a.path);
        for (int s : artinv::kScales) {
            std::string file = root + "/" + artinv::variantPath(a.path, s);
            ImageInfo info = probe(file);
            // A missing file ends the test at once, while a wrong format or size is recorded and
            // the loop goes on to the next variant.
            ASSERT_TRUE(info.ok) << "missing or unreadable: " << file;
            EXPECT_EQ(info.format, ext(a.path)) << file << " is not encoded as its extension says";
            int w, h;
            // A packed sheet takes its size from the frame data the game cuts it by, so art and
            // frame table cannot drift apart. The other kinds take theirs from the art table.
            if (a.kind == artinv::Kind::Packed) {
                ASSERT_NE(sheet, nullptr);
                w = sheet->width * s;
                h = sheet->height * s;
            } else {
                w = artinv::pixelWidth(a, s);
                h = artinv::pixelHeight(a, s);
            }
            EXPECT_EQ(info.width, w) << file;
            EXPECT_EQ(info.height, h) << file;
            if (a.kind == artinv::Kind::Grid) {
                // the game cuts frames of fw x fh base pixels, scaled by the variant
                EXPECT_EQ(info.width % (a.fw * s), 0) << file;
                EXPECT_EQ(info.height % (a.fh * s), 0) << file;
                // Spare cells are allowed, missing ones are not. A 128 by 64 sheet of 32 by 32
                // frames is 256 by 128 at scale 2, and cut by 64 it holds 4 x 2 = 8 frames.
                EXPECT_GE((info.width / (a.fw * s)) * (info.height / (a.fh * s)), a.frames) << file;
            }
            ++checked;
        }
    }
    // Each of the 303 images is checked at three scales; the count shows that no entry was passed
    // over.
    EXPECT_EQ(checked, 303 * 3);
}

TEST(ArtInventory, SheetsCutIntoTheFramesTheGameAsksFor) {
    struct Cut {
        const char* path;
        int fw, fh, frames;
    };
    // Frame sizes and counts of the sprite sets and sheet tables of the game.
    const Cut cuts[] = {
        {"sprites/up_arrow.png", 128, 32, 4},       {"sprites/up_arrow.png", 96, 32, 4},
        {"sprites/conveyor.png", 512, 32, 4},       {"sprites/gravity.png", 32, 500, 2},
        {"sprites/ship.png", 84, 90, 5},            {"sprites/ship_wht.png", 60, 64, 1},
        {"sprites/shipB.png", 64, 84, 1},           {"sprites/particle/sparks_bl.png", 128, 128, 16},
        {"sprites/particle/sparks_rd.png", 128, 128, 16}, {"sprites/special_pickup.png", 400, 228, 1},
        {"sprites/special_pickup_small.png", 80, 45, 1},  {"sprites/kivexe.png", 64, 64, 15},
        {"sprites/UI/target_brackets.png", 30, 54, 2},    {"sprites/bullet.png", 16, 32, 7},
        {"sprites/blue_check.png", 78, 254, 10},    {"sprites/red_check.png", 78, 254, 10},
        {"sprites/white_check.png", 78, 254, 20},   {"sprites/coin_spin_35.png", 128, 128, 18},
        {"sprites/UI/level_numbers.png", 101, 56, 10},
    };
    for (const Cut& c : cuts) {
        const artinv::ArtSpec* a = nullptr;
        for (const auto& b : artinv::kArt)
            if (std::string(c.path) == b.path) a = &b;
        ASSERT_NE(a, nullptr) << c.path;
        int w = artinv::pixelWidth(*a, 1), h = artinv::pixelHeight(*a, 1);
        // Whole-number division drops a strip too narrow for a frame. The 128 by 128 arrow sheet
        // cut at 96 by 32 gives 1 column and 4 rows, just the 4 frames asked for.
        EXPECT_EQ((w / c.fw) * (h / c.fh) >= c.frames, true) << c.path << " " << c.fw << "x" << c.fh;
    }
    // The belt sheet is exactly four 32-pixel rows of 512; the arrow sheet 4 rows of 128.
    for (const auto& b : artinv::kArt) {
        // These two checks run only if the path is found, which the loop above has already
        // asserted for both sheets.
        if (std::string(b.path) == "sprites/conveyor.png") {
            EXPECT_EQ(artinv::pixelWidth(b, 1), 512);
            EXPECT_EQ(artinv::pixelHeight(b, 1), 128);
        }
        if (std::string(b.path) == "sprites/up_arrow.png") {
            EXPECT_EQ(artinv::pixelWidth(b, 1), 128);
            EXPECT_EQ(artinv::pixelHeight(b, 1), 128);
        }
    }
}

TEST(ArtInventory, HeroineFrameTablesFitTheirSheets) {
    struct Expect {
        const heroineSheetData::Sheet* sheet;
        int count;
        const char* firstName;
    };
    const Expect sheets[] = {{&heroineSheetData::kBlue, 114, "blu_.001.png"},
                             {&heroineSheetData::kRed, 114, "blu_.001.png"},
                             {&heroineSheetData::kWalk, 107, "run2walk_.039.png"}};
    for (const Expect& e : sheets) {
        const auto& s = *e.sheet;
        // Asserted before any frame is read, since the loop below indexes the table up to this
        // count.
        ASSERT_EQ(s.count, e.count) << s.image;
        EXPECT_STREQ(s.frames[0].name, e.firstName);
        for (int i = 0; i < s.count; ++i) {
            const auto& f = s.frames[i];
            SCOPED_TRACE(std::string(s.image) + " frame " + std::to_string(i + 1));
            // textureRect is the frame's place on the sheet and spriteColorRect its place in the
            // untrimmed 175 by 175 picture. Equal sizes mean that the frame is trimmed but not
            // scaled.
            EXPECT_EQ(f.textureRect.width, f.spriteColorRect.width);
            EXPECT_EQ(f.textureRect.height, f.spriteColorRect.height);
            EXPECT_GE(f.textureRect.x, 0);
            EXPECT_GE(f.textureRect.y, 0);
            EXPECT_LE(f.textureRect.x + f.textureRect.width, s.width);
            EXPECT_LE(f.textureRect.y + f.textureRect.height, s.height);
            EXPECT_GE(f.spriteColorRect.x, 0);
            EXPECT_GE(f.spriteColorRect.y, 0);
            EXPECT_LE(f.spriteColorRect.x + f.spriteColorRect.width, f.sourceWidth);
            EXPECT_LE(f.spriteColorRect.y + f.spriteColorRect.height, f.sourceHeight);
            EXPECT_EQ(f.sourceWidth, 175);
            EXPECT_EQ(f.sourceHeight, 175);
            EXPECT_FALSE(f.textureRotated);
            // Comparing with earlier frames only covers each pair once.
            for (int j = 0; j < i; ++j) {
                const auto& g = s.frames[j].textureRect;
                // Two boxes are apart when, on either axis, one ends at or before the start of the
                // other. Frames that share an edge therefore pass.
                bool apart = f.textureRect.x + f.textureRect.width <= g.x || g.x + g.width <= f.textureRect.x ||
                             f.textureRect.y + f.textureRect.height <= g.y || g.y + g.height <= f.textureRect.y;
                EXPECT_TRUE(apart) << "overlaps frame " << j + 1;
            }
        }
    }
    // The rows the game's data is known by.
    const auto& b1 = heroineSheetData::kBlue.frames[0];
    EXPECT_EQ(b1.spriteColorRect.x, 26);
    EXPECT_EQ(b1.spriteColorRect.y, 31);
    EXPECT_EQ(b1.spriteColorRect.width, 103);
    EXPECT_EQ(b1.spriteColorRect.height, 115);
    EXPECT_EQ(b1.textureRect.x, 2);
    EXPECT_EQ(b1.textureRect.y, 359);
    const auto& r2 = heroineSheetData::kRed.frames[1];
    // The red sheet's frames carry "blu_" names too, so a frame name does not tell which sheet it
    // belongs to.
    EXPECT_STREQ(r2.name, "blu_.002.png");
    EXPECT_EQ(r2.textureRect.x, 45);
    EXPECT_EQ(r2.textureRect.y, 240);
    EXPECT_EQ(r2.spriteColorRect.x, 30);
    EXPECT_EQ(r2.spriteColorRect.y, 32);
    const auto& w1 = heroineSheetData::kWalk.frames[0];
    EXPECT_EQ(w1.textureRect.x, 516);
    EXPECT_EQ(w1.textureRect.y, 123);
    EXPECT_EQ(w1.spriteColorRect.x, 36);
    EXPECT_EQ(w1.spriteColorRect.width, 91);
}

TEST(HeroineSheets, ArePackedTight) {
    // Each sheet is decoded whole: its frames (trimmed to their figure and a
    // pixel of air) fill at least 85 % of it.
    for (const heroineSheetData::Sheet* s : {&heroineSheetData::kBlue, &heroineSheetData::kRed, &heroineSheetData::kWalk}) {
        long frames = 0;
        // Summing areas measures real coverage only because the test above shows that no two
        // frames overlap. The cast comes first so that the product is worked out in long.
        for (int i = 0; i < s->count; ++i) frames += long(s->frames[i].textureRect.width) * s->frames[i].textureRect.height;
        EXPECT_GE(double(frames) / (double(s->width) * s->height), 0.85) << s->image;
    }
}
