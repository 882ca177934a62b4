// Services: the settings file and its recovery, the texture cache and its
// purge, asset path refusal, labels and the recording audio player.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "FakePlatform.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// The tests pass this same header to serialize, parse and open, and build some of the broken files
// from it, so those get past the first line and fail on what follows.
const std::string kHeader = "test-settings 1";

// Settings is one shared instance, so each test gets a fresh directory and an emptied store;
// otherwise values from one test would answer the reads of the next.
class Store : public fake::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // mkdtemp writes the chosen name over the six X's, so this has to be a writable array and
        // not a pointer to a literal.
        char tmpl[] = "/tmp/eng-settings-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dirPath = tmpl;
        file = dirPath + "/state.txt";
        s = Settings::getInstance();
        s->clear();
    }
    void TearDown() override {
        // Empty and close the shared store first, and only then remove the directory that its file
        // lives in.
        s->clear();
        s->close();
        fs::remove_all(dirPath);
        CoreTest::TearDown();
    }
    static std::string read(const std::string& p) {
        // Binary mode keeps the bytes as they are on disk. A file that can't be opened reads as an
        // empty string.
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void write(const std::string& p, const std::string& text) {
        // The unnamed stream is closed at the end of this statement, so the text is in the file
        // before the caller opens it again.
        std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
    }
    // Values that a careless text format would damage: the smallest int, doubles that need many
    // digits, and a key holding a space, a newline and a percent sign.
    void fill() {
        s->setBoolForKey("vzq", true);
        s->setIntegerForKey("vzw", 31);
        // Written as a subtraction because 2147483648 doesn't fit an int, so negating it would
        // give a wider type.
        s->setIntegerForKey("vzr7", -2147483647 - 1);
        s->setDoubleForKey("vzo", 1767225600.123456789);
        s->setDoubleForKey("odd key\n%", 0.1);
    }
    // Each default differs from the stored value, so a lost key fails here. The doubles are
    // compared exactly: their written form must give back the same bits.
    void expectFilled() {
        EXPECT_TRUE(s->getBoolForKey("vzq", false));
        EXPECT_EQ(s->getIntegerForKey("vzw", 0), 31);
        EXPECT_EQ(s->getIntegerForKey("vzr7", 0), -2147483647 - 1);
        EXPECT_EQ(s->getDoubleForKey("vzo", 0), 1767225600.123456789);
        EXPECT_EQ(s->getDoubleForKey("odd key\n%", 0), 0.1);
    }

    std::string dirPath, file;
    Settings* s = nullptr;
};

TEST_F(Store, RoundTripThroughTheFileAndDefaultsForMissingKeys) {
    s->open(file, kHeader);
    EXPECT_EQ(s->getIntegerForKey("vzw", 1), 1);
    EXPECT_FALSE(s->getBoolForKey("vzq", false));
    EXPECT_EQ(s->getDoubleForKey("vzo", 2.5), 2.5);
    fill();
    s->flush();
    // Empty the memory so that the values checked below can only have come from the file.
    s->clear();
    s->open(file, kHeader);
    expectFilled();
    EXPECT_EQ(s->getIntegerForKey("absent", 77), 77);
    EXPECT_TRUE(logs.empty());
    EXPECT_FALSE(fs::exists(file + ".tmp"));
}

TEST_F(Store, EveryTornPrefixAndEveryFlippedByteIsRejected) {
    fill();
    // Works on the text alone, without the disk, so that each damaged variant is cheap to try.
    const std::string whole = Settings::serialize(s->all(), kHeader);
    ASSERT_TRUE(Settings::parse(whole, kHeader).has_value());
    EXPECT_EQ(Settings::parse(whole, kHeader)->size(), 5u);
    // Stops one short of the full length: losing just the last byte must already count as torn.
    for (std::size_t n = 0; n < whole.size(); ++n)
        EXPECT_FALSE(Settings::parse(whole.substr(0, n), kHeader).has_value()) << "prefix " << n;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        std::string bad = whole;
        // Flipping one bit always gives a different byte, for example a newline, 0x0A, becomes
        // 0x0E. The header, the entries and the closing line are all covered.
        bad[i] ^= 0x04;
        EXPECT_FALSE(Settings::parse(bad, kHeader).has_value()) << "byte " << i;
    }
}

TEST_F(Store, ATornFileFallsBackToTheLastGoodCopy) {
    s->open(file, kHeader);
    s->setIntegerForKey("vzw", 5);
    s->flush();
    s->setIntegerForKey("vzw", 6);
    s->flush();  // the file holding 5 is now the backup
    const std::string good = read(file);
    // Only the main file is damaged. The backup made by the second flush still holds 5, which is
    // why 5 and not 6 is expected below.
    write(file, good.substr(0, good.size() / 2));  // torn while writing
    s->clear();
    s->open(file, kHeader);
    EXPECT_EQ(s->getIntegerForKey("vzw", 0), 5);
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find(file), std::string::npos);

    // The next flush writes a whole file again and keeps the backup good.
    s->setIntegerForKey("vzw", 7);
    s->flush();
    s->clear();
    s->open(file, kHeader);
    EXPECT_EQ(s->getIntegerForKey("vzw", 0), 7);
    // Still the one line from the recovery: opening the rewritten file added none.
    EXPECT_EQ(logs.size(), 1u);
}

TEST_F(Store, GarbageWithoutABackupGivesDefaultsAndOneLogLine) {
    // The third text has a correct header and an entry but no end line. In the fourth the integer
    // 99999999999 is beyond the int limit of 2147483647.
    const std::string cases[] = {
        "",
        "\x00\x01\x02 garbage \xff\xfe",
        kHeader + "\ni vzw 9\n",
        kHeader + "\ni vzw 99999999999\nend 1 0000000000000000\n",
        std::string(100000, 'x'),
    };
    for (const std::string& text : cases) {
        // Cut to 30 characters so that the case of 100000 characters doesn't flood a failure
        // message.
        SCOPED_TRACE(text.substr(0, 30));
        logs.clear();
        // With a backup present, open could recover from it instead of giving defaults. Removing a
        // file that isn't there is no error.
        fs::remove(file + ".bak");
        write(file, text);
        s->clear();
        s->open(file, kHeader);
        EXPECT_TRUE(s->all().empty());
        EXPECT_EQ(s->getIntegerForKey("vzw", 3), 3);
        EXPECT_EQ(logs.size(), 1u);
    }
}

TEST_F(Store, AMissingFileIsAFreshStartWithoutComplaint) {
    // Neither sub nor dir exists yet. Opening must accept that silently, and the flush below has
    // to create both.
    s->open(dirPath + "/sub/dir/state.txt", kHeader);
    EXPECT_TRUE(s->all().empty());
    EXPECT_TRUE(logs.empty());
    s->setBoolForKey("vzu", true);
    s->flush();
    EXPECT_TRUE(fs::exists(dirPath + "/sub/dir/state.txt"));
    EXPECT_EQ(s->flushCount() > 0, true);
}

// --- textures and assets ---------------------------------------------------------

class Textures : public fake::CoreTest {};

TEST_F(Textures, OneTexturePerPathAndThePurgeKeepsOnlyWhatNodesUse) {
    Scene* scene = runScene();
    Sprite* a = sprite("a.png", 10, 10);
    Sprite* a2 = sprite("a.png", 10, 10);
    Sprite* b = sprite("b.png", 20, 20);
    // Two sprites made from one path share a texture object; the comparison is of pointers.
    EXPECT_EQ(a->getTexture(), a2->getTexture());
    scene->addChild(a);
    scene->addChild(b);
    frames(1);  // a2 was never added: freed with the pool
    TextureCache* cache = dir->getTextureCache();
    EXPECT_EQ(cache->size(), 2u);
    // The scene held the last reference to b, so the sprite goes and only the cache still holds
    // its texture. That is what the purge looks for.
    b->removeFromParent();
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->size(), 1u);
    EXPECT_NE(cache->getTextureForKey("a.png"), nullptr);
    EXPECT_EQ(cache->getTextureForKey("b.png"), nullptr);
    // Counted against the number alive before the test: a texture dropped from the cache but still
    // held elsewhere would show up here.
    EXPECT_EQ(Texture::liveCount(), texturesBefore + 1);
    a->removeFromParent();
    cache->removeUnusedTextures();
    EXPECT_EQ(Texture::liveCount(), texturesBefore);
}

TEST_F(Textures, AMissingImageIsAMagentaPlaceholderWithOneLogLine) {
    Sprite* s = Sprite::create("img/none.png");
    // The placeholder is cached under the missing path, so the second request neither loads nor
    // logs again.
    Sprite* again = Sprite::create("img/none.png");
    EXPECT_TRUE(s->getTexture()->isPlaceholder());
    EXPECT_EQ(s->getContentSize(), Size(64, 64));
    EXPECT_EQ(static_cast<fake::Tex*>(s->getTexture()->getData())->what, "magenta");
    EXPECT_EQ(again->getTexture(), s->getTexture());
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("img/none.png"), std::string::npos);
}

TEST_F(Textures, AssetPathsCannotLeaveTheRoot) {
    // Two dots are refused only as a whole path segment: "a..b" and "..hidden.png" are ordinary
    // names. Absolute paths, the empty path and the backslash form are refused too.
    struct Case {
        const char* path;
        bool ok;
    } cases[] = {
        {"img/a.png", true},        {"a..b/c.png", true},
        {"img/..hidden.png", true}, {"../secret.png", false},
        {"img/../../x", false},     {"img/..", false},
        {"/etc/passwd", false},     {"..", false},
        {"img\\..\\x.png", false},  {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        logs.clear();
        auto full = Assets::resolve(c.path);
        EXPECT_EQ(full.has_value(), c.ok);
        if (c.ok) {
            // An accepted path is joined to the root unchanged.
            EXPECT_EQ(*full, std::string(fake::kRoot) + "/" + c.path);
            EXPECT_TRUE(logs.empty());
        } else {
            EXPECT_EQ(logs.size(), 1u);
        }
    }
    // A refused image is never opened; the sprite still gets its placeholder.
    platform.gfx.images["<outside>/etc/hostname"] = Size(1, 1);
    logs.clear();
    Sprite* s = Sprite::create("/etc/hostname");
    EXPECT_TRUE(s->getTexture()->isPlaceholder());
    EXPECT_EQ(logs.size(), 1u);
}

// --- labels ----------------------------------------------------------------------------

class Labels : public fake::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // Makes this one font known to the fake platform; a label asking for another path gets the
        // missing font behaviour.
        platform.gfx.fonts.insert("fonts/f.ttf");
    }
};

TEST_F(Labels, SizeComesFromTheFontAndRasterisingWaitsForChangesThatShow) {
    Scene* scene = runScene();
    Label* l = Label::createWithTTF("1234", "fonts/f.ttf", 20);
    scene->addChild(l);
    // Four characters at size 20 measure 10 units each, so the size is known before anything has
    // been rasterised.
    EXPECT_EQ(l->getContentSize(), Size(40, 20));
    fake::Renderer r;
    // The counter is shared by all labels, so the checks compare with its value at this point.
    const auto start = Label::rasterCount();
    dir->mainLoop(0.025f, &r);
    EXPECT_EQ(Label::rasterCount(), start + 1);
    ASSERT_EQ(r.names(), std::vector<std::string>{"text:1234"});
    // Position and opacity do change the picture, but they are applied when drawing, so five
    // frames need no new raster.
    for (int i = 0; i < 5; ++i) {
        l->setString("1234");  // same text, same look
        l->setPosition(float(i), 0);
        l->setOpacity(100);
        dir->mainLoop(0.025f, &r);
    }
    EXPECT_EQ(Label::rasterCount(), start + 1);
    l->setString("12");
    EXPECT_EQ(l->getContentSize(), Size(20, 20));
    l->setTextColor(Color4{1, 2, 3, 255});
    l->enableOutline(Color4{0, 0, 0, 255}, 2);
    dir->mainLoop(0.025f, &r);
    // New text, colour and outline cost one raster together, because the work waits for the next
    // drawn frame.
    EXPECT_EQ(Label::rasterCount(), start + 2);
    // Wrap width sets the width; the text sits by the alignment.
    l->setDimensions(100, 0);
    l->setHorizontalAlignment(TextHAlign::Right);
    dir->mainLoop(0.025f, &r);
    EXPECT_EQ(l->getContentSize(), Size(100, 20));
    ASSERT_EQ(r.ops.size(), 1u);
    // The box is 100 wide around the position, so it begins 50 to the left. The text is 20 wide
    // and right aligned, so it begins 80 into the box. With x at 4 from the loop above, that gives
    // 34.
    EXPECT_NEAR(r.ops[0].toWorld.tx, l->getPositionX() - 50 + 80, 1e-3);
}

TEST_F(Labels, AMissingFontLogsOnceKeepsAnEstimateAndDrawsNothing) {
    Scene* scene = runScene();
    Label* a = Label::createWithTTF("Hello", "fonts/none.ttf", 40);
    Label* b = Label::createWithTTF("Hello again", "fonts/none.ttf", 40);
    scene->addChild(a);
    scene->addChild(b);
    // The size is only estimated, so the checks are loose bounds: more text must be wider, and the
    // height must be near the font size.
    EXPECT_GT(a->getContentSize().width, 40);
    EXPECT_GT(b->getContentSize().width, a->getContentSize().width);
    EXPECT_GT(a->getContentSize().height, 30);
    // Two labels ask for the same missing font, but it is reported once.
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("fonts/none.ttf"), std::string::npos);
    fake::Renderer r;
    const auto start = Label::rasterCount();
    dir->mainLoop(0.025f, &r);
    EXPECT_TRUE(r.ops.empty());
    EXPECT_EQ(Label::rasterCount(), start);
}

TEST(RecordingAudio, RecordsEachRequestAsALine) {
    RecordingAudio a;
    a.playBackgroundMusic("raw/bg.mp3", true);
    EXPECT_TRUE(a.isBackgroundMusicPlaying());
    unsigned first = a.playEffect("raw/b.mp3", false, 1.f, 0.f, 1.f);
    unsigned second = a.playEffect("raw/c.mp3", true, 1.f, 0.f, 0.5f);
    // Ids are never zero here and differ between effects, so a caller can tell them apart.
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);
    a.stopBackgroundMusic();
    a.stopAllEffects();
    EXPECT_FALSE(a.isBackgroundMusicPlaying());
    // Lines are kept in call order and carry only the kind of request and the path, not the loop
    // flag or the numbers.
    EXPECT_EQ(a.requests(),
              (std::vector<std::string>{"music raw/bg.mp3", "effect raw/b.mp3", "effect raw/c.mp3",
                                        "stopMusic", "stopEffects"}));
}

// As the real player: a request for the track that is playing continues
// it; another track, or the same one after a stop, starts.
TEST(RecordingAudio, TheTrackThatIsPlayingGoesOn) {
    RecordingAudio a;
    a.playBackgroundMusic("raw/bg.mp3", true);
    a.playBackgroundMusic("raw/bg.mp3", true);
    a.playBackgroundMusic("raw/other.mp3", true);
    a.playBackgroundMusic("raw/other.mp3", true);
    a.stopBackgroundMusic();
    a.playBackgroundMusic("raw/other.mp3", true);
    // Six calls leave four lines: the second and fourth asked for the track already playing. After
    // the stop the same track counts as a new start.
    EXPECT_EQ(a.requests(), (std::vector<std::string>{"music raw/bg.mp3", "music raw/other.mp3",
                                                      "stopMusic", "music raw/other.mp3"}));
    EXPECT_TRUE(a.isBackgroundMusicPlaying());
}

}  // namespace
