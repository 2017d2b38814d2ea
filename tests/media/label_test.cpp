/*
 * Checks how a label's font name is turned into a font file, and how its text is measured,
 * rendered and drawn. FontLibrary looks files up through FileLookup's search paths, so a test
 * chooses the available fonts by changing those paths. A label's size comes from measuring, its
 * texture from rendering, and the two must agree. Pixel checks look for the first inked column of
 * a row, and log checks count lines, as a font problem may be reported only once.
 */
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "MediaTest.h"
#include "media/Font.h"
#include "scene/Label.h"

using namespace vellum;
namespace fs = std::filesystem;

// The media fixtures and, after them, the built pack with its fonts.
class LabelTest : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        FileLookup::instance().addSearchPath(BUILD_DIR "/assets");
    }
    // A fresh folder of its own, so no font opened from another folder stands in for its files.
    fs::path folder(const std::string& name) {
        fs::path dir = fs::temp_directory_path() / ("vellum-fonts-" + std::to_string(::getpid())) / name;
        // Leftovers of an earlier run go first. The inner "fonts" folder is made here because the
        // tests write files under names such as "fonts/DejaVuSans.ttf".
        fs::remove_all(dir);
        fs::create_directories(dir / "fonts");
        return dir;
    }
    void TearDown() override {
        // Removes the parent of the folders made by folder(), so one call clears them however many
        // a test made.
        fs::remove_all(fs::temp_directory_path() / ("vellum-fonts-" + std::to_string(::getpid())));
        MediaTest::TearDown();
    }
};

namespace {
const fs::path kPackFonts = BUILD_DIR "/assets/fonts";
const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/";

// Pixels are four bytes each, row after row, with alpha last: at width 10, point (2, 1) reads byte
// (10 + 2) * 4 + 3 = 51. The point must lie inside the texture.
bool covered(const Texture* t, int x, int y) {
    return t->pixels()[(static_cast<size_t>(y) * t->width() + x) * 4 + 3] > 0;
}
// The first column with ink on row y of a rendered text; the width if none.
int firstInk(const Texture* t, int y) {
    // A result equal to the width means an empty row, so callers test "less than the width" to
    // show that something was drawn.
    int x = 0;
    while (x < t->width() && !covered(t, x, y)) ++x;
    return x;
}
}  // namespace

// The two known names give the same file whether or not bold is asked for, and it is not
// emboldened. An unknown name has a separate DejaVu file for each weight.
TEST_F(LabelTest, FontNamesMapToThePacksFontsAndUnknownOnesFallBackOnce) {
    struct Case {
        const char* name;
        bool bold;
        std::string file;
        bool emboldened;
    };
    const Case cases[] = {
        {"Arial Rounded MT Bold", false, "fonts/Comfortaa-Bold.ttf", false},
        {"Arial Rounded MT Bold", true, "fonts/Comfortaa-Bold.ttf", false},
        {"Nunito-Regular", false, "fonts/Comfortaa-Bold.ttf", false},
        {"Nunito-Regular", true, "fonts/Comfortaa-Bold.ttf", false},
        {"No Such Font", false, "fonts/DejaVuSans.ttf", false},
        {"No Such Font", true, "fonts/DejaVuSans-Bold.ttf", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.bold ? " bold" : ""));
        auto face = FontLibrary::instance().resolve(c.name, c.bold);
        EXPECT_EQ(face.file, c.file);
        EXPECT_EQ(face.emboldened, c.emboldened);
    }
    // Two rows ask for the unknown name, yet it is reported once; the known names log nothing.
    EXPECT_EQ(logLines.size(), 1u);
    EXPECT_EQ(logLinesWith("No Such Font"), 1u);
}

TEST_F(LabelTest, AFontFileOfTheAskedNameWinsOverThePacksStandIn) {
    fs::path dir = folder("own");
    // A monospaced font under the asked name makes the choice visible: in it "iiii" and "mmmm" are
    // equally wide, which the checks below rely on.
    fs::copy_file(kDejaVu + "DejaVuSansMono.ttf", dir / "Nunito-Regular.ttf");
    // Replaces the search paths, so the pack's fonts are out of reach.
    FileLookup::instance().setSearchPaths({dir.string()});
    auto face = FontLibrary::instance().resolve("Nunito-Regular", true);
    EXPECT_EQ(face.file, "Nunito-Regular.ttf");
    EXPECT_TRUE(face.emboldened);  // one file: bold is drawn heavier from it
    auto* mono = Label::createWithSystemFont("iiii", "Nunito-Regular", 20);
    auto* wide = Label::createWithSystemFont("mmmm", "Nunito-Regular", 20);
    EXPECT_EQ(mono->getContentSize().width, wide->getContentSize().width);
    auto* heavy = Label::createWithSystemFont("iiii", "Nunito-Regular", 20);
    heavy->enableBold();
    // Emboldening widens the text, so the bold label must be measured with it too.
    EXPECT_GT(heavy->getContentSize().width, mono->getContentSize().width);
}

// A font file that is missing or does not read as a font: one log line, and the label is measured
// and drawn in DejaVu Sans, or has no text when that is the font that failed.
TEST_F(LabelTest, AMissingOrCorruptFontFallsBackToDejaVuOrLeavesNoTextWithOneLogLine) {
    const std::string junk = "not a font, though its name says so";
    struct Case {
        const char* what;
        // Only the files listed exist for a case, since its folder becomes the sole search path.
        std::vector<std::pair<std::string, std::string>> files;  // pack name, and what it holds ("" the pack's own)
        const char* font;
        const char* logged;  // a part of the one log line
        bool drawn;          // in DejaVu Sans
    };
    const Case cases[] = {
        {"the table's font is not in the pack", {{"fonts/DejaVuSans.ttf", ""}}, "Arial Rounded MT Bold",
         "fonts/Comfortaa-Bold.ttf", true},
        {"the table's font is corrupt", {{"fonts/Comfortaa-Bold.ttf", junk}, {"fonts/DejaVuSans.ttf", ""}},
         "Arial Rounded MT Bold", "fonts/Comfortaa-Bold.ttf", true},
        {"a font of the asked name is corrupt", {{"Nunito-Regular.ttf", junk}, {"fonts/DejaVuSans.ttf", ""}},
         "Nunito-Regular", "Nunito-Regular.ttf", true},
        {"the fallback itself is corrupt", {{"fonts/DejaVuSans.ttf", junk}}, "DejaVu Sans", "fonts/DejaVuSans.ttf", false},
        {"no font in the pack", {}, "Arial Rounded MT Bold", "no font file", false},
    };
    int n = 0;
    // Each case lays out its folder, makes the lookup forget the case before, then creates and
    // renders one label. The log is counted after rendering, so measuring and drawing together may
    // report the problem once.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::path dir = folder(std::to_string(n++));
        for (const auto& [name, bytes] : c.files) {
            if (bytes.empty())
                fs::copy_file(kPackFonts / fs::path(name).filename(), dir / name);
            else
                std::ofstream(dir / name, std::ios::binary) << bytes;
        }
        FileLookup::instance().setSearchPaths({dir.string()});
        // Messages said once and names known to be missing outlast a case. Without these resets
        // the second case, which names Comfortaa-Bold.ttf like the first, could find its line
        // already used up.
        log::resetOnce();
        FileLookup::instance().resetMissing();
        logLines.clear();
        auto* label = Label::createWithSystemFont("Hello", c.font, 30);
        // Asking for the texture renders the text, so a second log line from drawing would be
        // counted below.
        Texture* text = label->getTexture();
        ASSERT_EQ(logLines.size(), 1u) << logLines.front();
        EXPECT_EQ(logLinesWith(c.logged), 1u) << logLines.front();
        if (c.drawn) {
            // The size must be that of DejaVu Sans itself, which shows the fallback was used for
            // measuring and not only for drawing.
            EXPECT_EQ(label->getContentSize(), FontLibrary::instance().measure("Hello", "DejaVu Sans", 30, false));
            ASSERT_NE(text, nullptr);
            EXPECT_LT(firstInk(text, text->height() / 2), text->width());
        } else {
            // With no usable font the label stays valid but has zero size and no texture.
            EXPECT_EQ(label->getContentSize(), Size(0, 0));
            EXPECT_EQ(text, nullptr);
        }
        EXPECT_EQ(logLines.size(), 1u) << "said once, however often it is drawn";
    }
}

// Sizes are compared as ratios, so the test does not depend on the font's exact widths.
TEST_F(LabelTest, ItsSizeIsTheMeasuredText) {
    auto* label = Label::createWithSystemFont("Privacy Policy", "Arial Rounded MT Bold", 40);
    Size one = label->getContentSize();
    EXPECT_GT(one.width, 200);
    EXPECT_GE(one.height, 40);
    EXPECT_LE(one.height, 60);
    EXPECT_EQ(label->getString(), "Privacy Policy");

    label->setString("Privacy Policy Privacy Policy");
    // Two copies and the space between them are a little more than twice as wide, hence the bounds
    // 2 and 2.2.
    EXPECT_GT(label->getContentSize().width, 2 * one.width);
    EXPECT_LT(label->getContentSize().width, 2.2 * one.width);
    EXPECT_EQ(label->getContentSize().height, one.height);

    // Lines stack; the widest one sets the width.
    label->setString("Privacy\nPrivacy Policy");
    EXPECT_EQ(label->getContentSize().width, one.width);
    EXPECT_GT(label->getContentSize().height, 1.8 * one.height);

    label->setString("Privacy Policy");
    label->setSystemFontSize(20);
    // Half the font size gives about half the width; the 5 percent leaves room for rounding of
    // single glyphs.
    EXPECT_NEAR(label->getContentSize().width, one.width / 2, 0.05 * one.width);

    auto* regular = Label::createWithSystemFont("It's BedTime..!!", "DejaVu Sans", 20);
    auto* bold = Label::createWithSystemFont("It's BedTime..!!", "DejaVu Sans", 20);
    bold->enableBold();
    EXPECT_TRUE(bold->isBold());
    EXPECT_GT(bold->getContentSize().width, regular->getContentSize().width);
    EXPECT_EQ(Label::createWithSystemFont("", "DejaVu Sans", 20)->getContentSize().width, 0);
}

// The vertex colour is the product of both colours, channel by channel, over 255: red 255 * 128 /
// 255 = 128, green 0, blue 128 * 255 / 255 = 128. With a fully opaque text colour, alpha is the
// opacity, 51.
TEST_F(LabelTest, DrawsItsRenderedTextTintedByTextColourColourAndOpacity) {
    auto* label = Label::createWithSystemFont("Hi", "DejaVu Sans", 30);
    label->setColor({255, 0, 128});
    label->setTextColor({128, 255, 255, 255});
    label->setOpacity(51);
    scene->addChild(label);
    RecordingRenderer r;
    r.drawScene(label);
    ASSERT_EQ(r.calls.size(), 1u);
    const Texture* t = r.calls[0].texture;
    ASSERT_NE(t, nullptr);
    // The texture has one pixel per point of the label's size.
    EXPECT_EQ(Size(static_cast<float>(t->width()), static_cast<float>(t->height())), label->getContentSize());
    EXPECT_LT(firstInk(t, t->height() / 2), t->width());
    EXPECT_EQ(r.calls[0].vertices[0].color, (Color4B{128, 0, 128, 51}));

    // The picture is made again only after a change.
    r.drawScene(label);
    // The same pointer shows that the texture was kept; after setString it must differ.
    EXPECT_EQ(r.calls[0].texture, t);
    label->setString("Hello");
    r.drawScene(label);
    EXPECT_NE(r.calls[0].texture, t);
    EXPECT_EQ(r.calls[0].texture->width(), static_cast<int>(label->getContentSize().width));

    label->setString("");
    r.drawScene(label);
    // Empty text issues no draw call at all, and the recorder holds only the latest drawing.
    EXPECT_TRUE(r.calls.empty());
}

TEST_F(LabelTest, ShortLinesLineUpByTheHorizontalAlignment) {
    // The second line is much wider and sets the width, which leaves the "I" room to move.
    auto* label = Label::createWithSystemFont("I\nWWWWWWWW", "DejaVu Sans", 30);
    // With two lines, a quarter of the height is the middle of the first: at a height of 72, row
    // 18.
    int lineMiddle = static_cast<int>(label->getContentSize().height / 4);
    int width = static_cast<int>(label->getContentSize().width);
    std::vector<int> ink;
    for (TextHAlignment a : {TextHAlignment::Left, TextHAlignment::Center, TextHAlignment::Right}) {
        label->setAlignment(a, TextVAlignment::Top);
        ink.push_back(firstInk(label->getTexture(), lineMiddle));
    }
    // Where the "I" of the first line starts: at the left, about the middle, near the right.
    EXPECT_LT(ink[0], width / 8);
    // Centred ink must start between three and five eighths of the width: at 240 pixels, between
    // 90 and 150.
    EXPECT_GT(ink[1], width * 3 / 8);
    EXPECT_LT(ink[1], width * 5 / 8);
    EXPECT_GT(ink[2], width * 7 / 8);
    // Staying below the width also proves that the row has ink, since firstInk returns the width
    // for an empty one.
    EXPECT_LT(ink[2], width);
    EXPECT_EQ(label->getVerticalAlignment(), TextVAlignment::Top);
}
