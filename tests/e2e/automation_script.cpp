// The automation mode's script reader: what each line becomes, and the one
// message that refuses a script.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "AutomationScript.h"

using namespace automation;

namespace {

Command only(const std::string& line) {
    Script s = parseScript(line);
    EXPECT_TRUE(s.ok()) << line << ": " << s.error;
    EXPECT_EQ(s.commands.size(), 1u) << line;
    return s.commands.empty() ? Command{} : s.commands.front();
}

TEST(AutomationScript, EachCommandReadsItsArguments) {
    Command c = only("wait 0.35");
    EXPECT_EQ(c.op, Op::Wait);
    EXPECT_DOUBLE_EQ(c.seconds, 0.35);

    c = only("tap 540 -12.5");
    EXPECT_EQ(c.op, Op::Tap);
    EXPECT_FLOAT_EQ(c.x, 540);
    EXPECT_FLOAT_EQ(c.y, -12.5f);

    c = only("drag 260 800 880 810");
    EXPECT_EQ(c.op, Op::Drag);
    EXPECT_EQ(c.steps, 10);
    EXPECT_FLOAT_EQ(c.x2, 880);
    EXPECT_FLOAT_EQ(c.y2, 810);
    EXPECT_EQ(only("drag 1 2 3 4 25").steps, 25);

    struct Phase {
        const char* line;
        Op op;
    };
    for (Phase p : {Phase{"down 3 10 20", Op::Down}, Phase{"move 3 10 20", Op::Move},
                    Phase{"up 3 10 20", Op::Up}, Phase{"cancel 3 10 20", Op::Cancel}}) {
        c = only(p.line);
        EXPECT_EQ(c.op, p.op) << p.line;
        EXPECT_EQ(c.id, 3) << p.line;
        EXPECT_FLOAT_EQ(c.y, 20) << p.line;
    }

    EXPECT_TRUE(only("video ok").ok);
    EXPECT_FALSE(only("purchase fail").ok);
    EXPECT_EQ(only("purchase fail").op, Op::Purchase);
    EXPECT_EQ(only("back").op, Op::Back);
    EXPECT_EQ(only("background").op, Op::Background);
    EXPECT_EQ(only("foreground").op, Op::Foreground);

    c = only("wheel 540 1000.25 -0.5 2");
    EXPECT_EQ(c.op, Op::Wheel);
    EXPECT_FLOAT_EQ(c.y, 1000.25f);
    EXPECT_FLOAT_EQ(c.x2, -0.5f);
    EXPECT_FLOAT_EQ(c.y2, 2);
    c = only("resize 500x700");
    EXPECT_EQ(c.op, Op::Resize);
    EXPECT_EQ(c.width, 500);
    EXPECT_EQ(c.height, 700);

    // File names keep their inner spaces.
    EXPECT_EQ(only("screenshot out/the home.png").path, "out/the home.png");
    EXPECT_EQ(only("dump -").path, "-");

    c = only("expect scene SceneHome");
    EXPECT_EQ(c.key, "scene");
    EXPECT_EQ(c.value, "SceneHome");
    c = only("expect host [\"showAdmob false\", \"openRate\"]");
    EXPECT_EQ(c.value, "[\"showAdmob false\", \"openRate\"]");

    c = only("expect pixel 540 -12.5 0a7FfE");
    EXPECT_EQ(c.op, Op::Expect);
    EXPECT_EQ(c.key, "pixel");
    EXPECT_FLOAT_EQ(c.x, 540);
    EXPECT_FLOAT_EQ(c.y, -12.5f);
    EXPECT_EQ(c.rgb, 0x0A7FFEu);
    EXPECT_EQ(c.tolerance, 0);
    EXPECT_EQ(only("expect pixel 1 2 000000 255").tolerance, 255);
}

TEST(AutomationScript, CommentsBlankLinesAndLineEndsAreSkippedButCounted) {
    Script s = parseScript("# start\r\n\r\n   wait 1\r\n\t# indented comment\ntap 1 2");
    ASSERT_TRUE(s.ok()) << s.error;
    ASSERT_EQ(s.commands.size(), 2u);
    EXPECT_EQ(s.commands[0].line, 3);
    EXPECT_EQ(s.commands[1].line, 5);
    EXPECT_TRUE(parseScript("").ok());
    EXPECT_TRUE(parseScript("\n\n").commands.empty());
}

TEST(AutomationScript, ABadLineRefusesTheWholeScriptWithItsNumber) {
    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {"jump 1 2", "unknown command \"jump\""},
        {"Wait 1", "unknown command \"Wait\""},
        {"wait", "missing SECONDS"},
        {"wait -1", "SECONDS must be"},
        {"wait nan", "SECONDS must be"},
        {"wait 1 2", "unexpected \"2\""},
        {"tap 540", "missing Y"},
        {"tap 540 six", "Y is not a coordinate: \"six\""},
        {"tap 1e999 2", "X is not a coordinate"},
        {"drag 1 2 3 4 0", "STEPS must be"},
        {"drag 1 2 3 4 2.5", "STEPS must be"},
        {"down -1 2 3", "ID must be"},
        {"back now", "unexpected \"now\""},
        {"video yes", "expected ok or fail, not \"yes\""},
        {"purchase", "missing ok or fail"},
        {"screenshot", "missing FILE"},
        {"dump", "missing FILE or -"},
        {"expect coins 3", "unknown state key \"coins\""},
        {"expect varJewel", "missing VALUE"},
        {"expect varJewel lots", "varJewel takes a number"},
        {"expect pixel 540", "missing Y"},
        {"expect pixel 540 960", "missing RRGGBB"},
        {"expect pixel 540 960 fff", "RRGGBB must be six hex digits, not \"fff\""},
        {"expect pixel 540 960 0xffff", "RRGGBB must be six hex digits"},
        {"expect pixel 540 960 12345g", "RRGGBB must be six hex digits"},
        {"expect pixel 540 960 1234567", "RRGGBB must be six hex digits"},
        {"expect pixel 540 960 -12345", "RRGGBB must be six hex digits"},
        {"expect pixel 540 960 FFFFFF 256", "TOLERANCE must be a whole number from 0 to 255"},
        {"expect pixel 540 960 FFFFFF -1", "TOLERANCE must be"},
        {"expect pixel 540 960 FFFFFF 3 4", "unexpected \"4\""},
        {"wheel 540 1000 0", "missing DY"},
        {"resize 500", "WxH must be pixels"},
        {"now 1767225600", "comes before the first other command"},
        {"setting vzq int 3", "comes before the first other command"},
    };
    for (const Case& c : cases) {
        Script s = parseScript(std::string("wait 1\n# fine so far\n") + c.line + "\nwait 2\n");
        EXPECT_FALSE(s.ok()) << c.line;
        EXPECT_TRUE(s.commands.empty()) << c.line;
        EXPECT_EQ(s.error.rfind("line 3: ", 0), 0u) << c.line << " -> " << s.error;
        EXPECT_NE(s.error.find(c.message), std::string::npos) << c.line << " -> " << s.error;
    }
}

// A script may say how the game starts, the saved game among it, before
// it plays; a recorded session does.
TEST(AutomationScript, TheStartComesBeforeThePlay) {
    Script s = parseScript(
        "# recorded\nnow 1767225600.125\nscreen 389x691\nsetting vzq int 3\n"
        "setting vze bool false\nsetting vzy double 1767225600.25\nwait 1\nresize 500x700\n");
    ASSERT_TRUE(s.ok()) << s.error;
    ASSERT_EQ(s.commands.size(), 7u);
    EXPECT_TRUE(s.startsFromASave());
    EXPECT_EQ(s.commands[0].op, Op::Now);
    EXPECT_DOUBLE_EQ(s.commands[0].seconds, 1767225600.125);
    EXPECT_EQ(s.commands[1].width, 389);
    EXPECT_EQ(s.commands[2].key, "vzq");
    EXPECT_EQ(s.commands[2].type, Command::Type::Int);
    EXPECT_EQ(s.commands[2].number, 3);
    EXPECT_EQ(s.commands[3].type, Command::Type::Bool);
    EXPECT_EQ(s.commands[3].number, 0);
    EXPECT_EQ(s.commands[4].type, Command::Type::Double);
    EXPECT_DOUBLE_EQ(s.commands[4].number, 1767225600.25);
    EXPECT_FALSE(parseScript("now 5\nscreen 10x10\nwait 1\n").startsFromASave());
    EXPECT_FALSE(parseScript("wait 1\n").startsFromASave());

    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"wait 1\nnow 5\n", "line 2: now says how the game starts"},
        {"now 1\nwait 1\nscreen 10x10\n", "line 3: screen says how"},
        {"setting vzq long 3\n", "the type is bool, int or double"},
        {"setting vzq int three\n", "not a whole number"},
        {"setting vzq int 3 4\n", "unexpected \"4\""},
        {"setting vze bool 1\n", "a bool is true or false"},
        {"setting a/b int 1\n", "KEY must be letters"},
        {"setting vzq int\n", "missing KEY, type or VALUE"},
        {"setting vzy double inf\n", "not a number"},
        {"screen 0x5\n", "WxH must be pixels"},
        {"now -1\n", "SECONDS since 1970-01-01"},
    };
    for (const Case& c : cases) {
        Script bad = parseScript(c.text);
        EXPECT_FALSE(bad.ok()) << c.text;
        EXPECT_NE(bad.error.find(c.message), std::string::npos) << c.text << " -> " << bad.error;
    }
}

TEST(AutomationScript, HostileLinesAreRefusedWithAShortEcho) {
    // A byte-order mark at the start is no command; anywhere else it is.
    EXPECT_TRUE(parseScript("\xEF\xBB\xBFwait 1\ntap 1 2\n").ok());
    EXPECT_FALSE(parseScript("wait 1\n\xEF\xBB\xBFwait 1\n").ok());

    struct Case {
        std::string line;
        const char* message;
    };
    const Case cases[] = {
        {"tap +-1 2", "X is not a coordinate: \"+-1\""},
        {"tap ++1 2", "X is not a coordinate"},
        {"tap + 2", "X is not a coordinate"},
        {"wait +-0", "SECONDS must be"},
        {"tap 1 " + std::string(5000, '7'), "Y is not a coordinate: \"7777777777"},
        {"wait 1 " + std::string(kMaxLineLength, 'x'), "longer than 8192 characters"},
        {"screenshot /tmp/x.png", "not a relative path"},
        {"dump ../x.json", "not a relative path"},
        {"dump a/../../x.json", "not a relative path"},
        {"screenshot pics/", "not a file name"},
    };
    for (const Case& c : cases) {
        Script s = parseScript("wait 1\n" + c.line + "\n");
        EXPECT_EQ(s.error.rfind("line 2: ", 0), 0u) << c.line.substr(0, 40) << " -> " << s.error;
        EXPECT_NE(s.error.find(c.message), std::string::npos) << s.error.substr(0, 200);
        EXPECT_LT(s.error.size(), 200u) << c.line.substr(0, 40);
    }
    EXPECT_TRUE(parseScript("tap +1 +.5\nscreenshot ./pics/a b.png\ndump -\n").ok());
    EXPECT_EQ(parseScript("dump -\nwait 1\nscreenshot a.png\n").firstFileOutput(), 3);
    EXPECT_EQ(parseScript("dump -\n").firstFileOutput(), 0);
}

// Read from a stream, an endless line is refused once it passes the cap:
// nothing holds the rest, and nothing waits for its end.
TEST(AutomationScript, AStreamIsReadLineByLine) {
    std::FILE* zeros = std::fopen("/dev/zero", "rb");
    ASSERT_NE(zeros, nullptr);
    Script s = readScript(zeros);
    std::fclose(zeros);
    EXPECT_EQ(s.error, "line 1: longer than 8192 characters");

    std::string text = "\xEF\xBB\xBF# a recording\r\nwait 0.5\r\ntap 540 620";
    std::FILE* f = fmemopen(text.data(), text.size(), "rb");
    ASSERT_NE(f, nullptr);
    s = readScript(f);
    std::fclose(f);
    ASSERT_TRUE(s.ok()) << s.error;
    ASSERT_EQ(s.commands.size(), 2u);
    EXPECT_EQ(s.commands[1].line, 3);
    EXPECT_FLOAT_EQ(s.commands[1].y, 620);
}

TEST(AutomationScript, TextKeysTakeAnyWordsOthersTakeJson) {
    EXPECT_EQ(only("expect dialog none").value, "none");
    EXPECT_EQ(only("expect scene 42").value, "42");
    EXPECT_TRUE(parseScript("expect isBusy false").ok());
    EXPECT_TRUE(parseScript("expect settings {\"vzq\": 3}").ok());
    EXPECT_FALSE(parseScript("expect isBusy no").ok());
    EXPECT_FALSE(parseScript("expect settings {vzq: 3}").ok());
}

TEST(AutomationScript, CommandLineValues) {
    int w = 0, h = 0;
    EXPECT_TRUE(parseScreenSize("1536x2048", w, h));
    EXPECT_EQ(w, 1536);
    EXPECT_EQ(h, 2048);
    for (const char* bad : {"1536", "1536x", "x2048", "0x100", "1536X2048", "15x20x3", "-5x10"})
        EXPECT_FALSE(parseScreenSize(bad, w, h)) << bad;
    double t = 0;
    EXPECT_TRUE(parseSeconds("1767225600.5", t));
    EXPECT_DOUBLE_EQ(t, 1767225600.5);
    EXPECT_FALSE(parseSeconds("yesterday", t));
    EXPECT_FALSE(parseSeconds("-1", t));
    // Past the year 9999 the clock's 1/40 s steps would be lost.
    EXPECT_TRUE(parseSeconds("253402300799", t));
    EXPECT_FALSE(parseSeconds("1e19", t));
    EXPECT_FALSE(parseSeconds("inf", t));
}

}  // namespace
