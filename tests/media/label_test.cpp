/*
 * Checks how text becomes a picture: which font file a name leads to, how large the rendered text
 * is, and how it is tinted, aligned and drawn. Sizes are mostly compared with one another and not
 * with exact pixels, so small differences in rendering do not matter. Where the ink lies is read
 * from the alpha bytes of the label's texture. The Comfortaa and DejaVu fonts must be installed at
 * the paths below.
 */
#include <filesystem>

#include <unistd.h>

#include "MediaTest.h"
#include "media/Font.h"
#include "scene/Label.h"

using namespace vellum;
namespace fs = std::filesystem;

using LabelTest = MediaTest;

namespace {
const std::string kComfortaa = "/usr/share/fonts/truetype/comfortaa/";
const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/";

// Looks at the alpha byte of a pixel, four bytes each, rows one after another: with a width of 10,
// x 2 and y 1 give (10 + 2) * 4 + 3 = 51. x and y must lie inside the picture, as nothing checks
// them here.
bool covered(const Texture* t, int x, int y) {
    return t->pixels()[(static_cast<size_t>(y) * t->width() + x) * 4 + 3] > 0;
}
// The first column with ink on row y of a rendered text; the width if none.
int firstInk(const Texture* t, int y) {
    // The width test comes first, so covered is not asked for a column past the end of the row.
    int x = 0;
    while (x < t->width() && !covered(t, x, y)) ++x;
    return x;
}
}  // namespace

TEST_F(LabelTest, FontNamesMapToInstalledFontsAndUnknownOnesFallBackOnce) {
    struct Case {
        const char* name;
        bool bold;
        std::string file;
        bool emboldened;
    };
    const Case cases[] = {
        {"Arial Rounded MT Bold", false, kComfortaa + "Comfortaa-Bold.ttf", false},
        {"Arial Rounded MT Bold", true, kComfortaa + "Comfortaa-Bold.ttf", false},
        {"Nunito-Regular", false, kComfortaa + "Comfortaa-Bold.ttf", false},
        {"Nunito-Regular", true, kComfortaa + "Comfortaa-Bold.ttf", false},
        {"No Such Font", false, kDejaVu + "DejaVuSans.ttf", false},
        {"No Such Font", true, kDejaVu + "DejaVuSans-Bold.ttf", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.bold ? " bold" : ""));
        auto face = FontLibrary::instance().resolve(c.name, c.bold);
        EXPECT_EQ(face.file, c.file);
        EXPECT_EQ(face.emboldened, c.emboldened);
    }
    // The unknown name is resolved twice, plain and bold, yet leaves one line, and the mapped
    // names leave none.
    EXPECT_EQ(logLines.size(), 1u);
    EXPECT_EQ(logLinesWith("No Such Font"), 1u);
}

TEST_F(LabelTest, AFontAmongTheAssetsWinsOverTheInstalledStandIn) {
    fs::path dir = fs::temp_directory_path() / ("vellum-fonts-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // A monospaced font is put under the asset's name, so that the widths below can show which
    // file was really used. Overwriting lets the test run over a folder left behind under the same
    // process number.
    fs::copy_file(kDejaVu + "DejaVuSansMono.ttf", dir / "Nunito-Regular.ttf", fs::copy_options::overwrite_existing);
    FileLookup::instance().setSearchPaths({dir.string()});
    auto face = FontLibrary::instance().resolve("Nunito-Regular", true);
    EXPECT_EQ(face.file, (dir / "Nunito-Regular.ttf").string());
    EXPECT_TRUE(face.emboldened);  // one file: bold is drawn heavier from it
    auto* mono = Label::createWithSystemFont("iiii", "Nunito-Regular", 20);
    auto* wide = Label::createWithSystemFont("mmmm", "Nunito-Regular", 20);
    // Four narrow and four wide letters are equally wide only in a monospaced font, so the labels
    // are drawn from the copied file as well.
    EXPECT_EQ(mono->getContentSize().width, wide->getContentSize().width);
    fs::remove_all(dir);
}

TEST_F(LabelTest, ItsSizeIsTheMeasuredText) {
    auto* label = Label::createWithSystemFont("Privacy Policy", "Arial Rounded MT Bold", 40);
    Size one = label->getContentSize();
    EXPECT_GT(one.width, 200);
    EXPECT_GE(one.height, 40);
    EXPECT_LE(one.height, 60);
    EXPECT_EQ(label->getString(), "Privacy Policy");

    label->setString("Privacy Policy Privacy Policy");
    // The text is there twice with one more space between, so it is a little wider than double but
    // below 2.2 times.
    EXPECT_GT(label->getContentSize().width, 2 * one.width);
    EXPECT_LT(label->getContentSize().width, 2.2 * one.width);
    EXPECT_EQ(label->getContentSize().height, one.height);

    // Lines stack; the widest one sets the width.
    label->setString("Privacy\nPrivacy Policy");
    // The longer line is the text measured first, so the width has to match exactly.
    EXPECT_EQ(label->getContentSize().width, one.width);
    EXPECT_GT(label->getContentSize().height, 1.8 * one.height);

    label->setString("Privacy Policy");
    label->setSystemFontSize(20);
    // Half the font size gives about half the width; the tolerance of 5 percent leaves room for
    // glyphs that do not scale evenly.
    EXPECT_NEAR(label->getContentSize().width, one.width / 2, 0.05 * one.width);

    auto* regular = Label::createWithSystemFont("It's BedTime..!!", "DejaVu Sans", 20);
    auto* bold = Label::createWithSystemFont("It's BedTime..!!", "DejaVu Sans", 20);
    bold->enableBold();
    EXPECT_TRUE(bold->isBold());
    EXPECT_GT(bold->getContentSize().width, regular->getContentSize().width);
    // Empty text is allowed and has no width.
    EXPECT_EQ(Label::createWithSystemFont("", "DejaVu Sans", 20)->getContentSize().width, 0);
}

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
    EXPECT_EQ(Size(static_cast<float>(t->width()), static_cast<float>(t->height())), label->getContentSize());
    // A width returned here would mean that the middle row has no ink and the picture is blank.
    EXPECT_LT(firstInk(t, t->height() / 2), t->width());
    // The two colours multiply per channel: 255 * 128 / 255 = 128, 0 * 255 / 255 = 0 and 128 * 255
    // / 255 = 128. The alpha of 51 comes from the opacity.
    EXPECT_EQ(r.calls[0].vertices[0].color, (Color4B{128, 0, 128, 51}));

    // The picture is made again only after a change.
    r.drawScene(label);
    EXPECT_EQ(r.calls[0].texture, t);
    label->setString("Hello");
    r.drawScene(label);
    EXPECT_NE(r.calls[0].texture, t);
    EXPECT_EQ(r.calls[0].texture->width(), static_cast<int>(label->getContentSize().width));

    label->setString("");
    r.drawScene(label);
    // With no text the label sends no batch at all, not an empty one.
    EXPECT_TRUE(r.calls.empty());
}

TEST_F(LabelTest, ShortLinesLineUpByTheHorizontalAlignment) {
    auto* label = Label::createWithSystemFont("I\nWWWWWWWW", "DejaVu Sans", 30);
    // Two lines share the height, so a quarter of it is the middle of the first line, where the
    // "I" has ink.
    int lineMiddle = static_cast<int>(label->getContentSize().height / 4);
    int width = static_cast<int>(label->getContentSize().width);
    std::vector<int> ink;
    for (TextHAlignment a : {TextHAlignment::Left, TextHAlignment::Center, TextHAlignment::Right}) {
        label->setAlignment(a, TextVAlignment::Top);
        ink.push_back(firstInk(label->getTexture(), lineMiddle));
    }
    // Where the "I" of the first line starts: at the left, about the middle, near the right.
    EXPECT_LT(ink[0], width / 8);
    EXPECT_GT(ink[1], width * 3 / 8);
    EXPECT_LT(ink[1], width * 5 / 8);
    EXPECT_GT(ink[2], width * 7 / 8);
    EXPECT_LT(ink[2], width);
    EXPECT_EQ(label->getVerticalAlignment(), TextVAlignment::Top);
}
