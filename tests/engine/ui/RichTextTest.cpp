/*
 * Checks how rich-text markup becomes styled runs, and what happens to markup that can't be
 * honoured. Parse splits a string into TextRun pieces of text plus an optional colour and size,
 * while Strip gives just the text left to show. The tables drive both through many inputs, and the
 * last test shows a Text label choosing between parsed and raw text by its richText flag.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

const Color kRed{1.f, 0.f, 0.f, 1.f};
const Color kGreen{0.f, 128.f / 255.f, 0.f, 1.f};
const Color kGold{1.f, 201.f / 255.f, 42.f / 255.f, 1.f};  // #FFC92A

TEST(RichTextTest, ParsesColourAndSizeRuns) {
    struct Case {
        const char* markup;
        std::vector<TextRun> runs;
    };
    // In an expected run, {} in the second or third place means that no tag set a colour or size
    // there. Nested tags combine, so "red" inside size 40 expects both kRed and 40, and an inner
    // colour gives way to the outer one again after its close.
    const Case cases[] = {
        {"", {}},
        {"plain", {{"plain", {}, {}}}},
        {"a<color=red>b</color>c", {{"a", {}, {}}, {"b", kRed, {}}, {"c", {}, {}}}},
        {"\nTrying get result=<color=green>succeffully</color>",
         {{"\nTrying get result=", {}, {}}, {"succeffully", kGreen, {}}}},
        {"+<color=#FFC92A>25</color><size=26>XP</size>",
         {{"+", {}, {}}, {"25", kGold, {}}, {"XP", {}, 26}}},
        {"<size=40>big <color=#f00>red</color></size>", {{"big ", {}, 40}, {"red", kRed, 40}}},
        {"<color=red><color=green>in</color>out</color>", {{"in", kGreen, {}}, {"out", kRed, {}}}},
        {"<COLOR=\"Red\">x</COLOR>", {{"x", kRed, {}}}},
        {"<color=#ff000080>h</color>", {{"h", Color{1.f, 0.f, 0.f, 128.f / 255.f}, {}}}},
        {"<color=red></color>", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        EXPECT_EQ(RichText::Parse(c.markup), c.runs);
    }
}

TEST(RichTextTest, MalformedMarkupIsShownAsText) {
    struct Case {
        const char* markup;
        const char* plain;
    };
    // A refused opening tag leaves its closing tag visible too, so the plain text equals the
    // input. In "<<color=red>x</color>" the first "<" is plain text, and the tag right after it
    // still counts.
    const Case cases[] = {
        {"<color=red>never closed", "<color=red>never closed"},
        {"stray</color> close", "stray</color> close"},
        {"<b>bold</b>", "<b>bold</b>"},  // unknown tags
        {"<color=nope>x</color>", "<color=nope>x</color>"},
        {"<color=#12345>x</color>", "<color=#12345>x</color>"},
        {"<color=>x</color>", "<color=>x</color>"},
        {"<size=abc>x</size>", "<size=abc>x</size>"},
        {"<size=0>x</size>", "<size=0>x</size>"},
        {"<size=-3>x</size>", "<size=-3>x</size>"},
        {"a < b > c", "a < b > c"},
        {"<<color=red>x</color>", "<x"},
        {"<color=red", "<color=red"},
        {"trailing <", "trailing <"},
        {">", ">"},
        {"<>", "<>"},
        // Closing across another open tag: the crossing close and its opener stay visible.
        {"<color=red>a<size=3>b</color>c</size>", "<color=red>ab</color>c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        EXPECT_EQ(RichText::Strip(c.markup), c.plain);
    }
    // The crossing case keeps the size where it was properly closed.
    std::vector<TextRun> crossing = RichText::Parse("<color=red>a<size=3>b</color>c</size>");
    // Guards the index below, since crossing[1] doesn't exist in a shorter result.
    ASSERT_EQ(crossing.size(), 2u);
    EXPECT_EQ(crossing[1], (TextRun{"b</color>c", {}, 3}));
}

TEST(RichTextTest, HexAndNamedColours) {
    // Short forms use one digit per channel. Without an alpha digit the colour is opaque, while
    // the fourth 0 of "#0000" makes it fully transparent.
    EXPECT_EQ(RichText::HexColor("#FFF"), (Color{1.f, 1.f, 1.f, 1.f}));
    EXPECT_EQ(RichText::HexColor("#0000"), (Color{0.f, 0.f, 0.f, 0.f}));
    EXPECT_EQ(RichText::HexColor("#FFC92A"), kGold);
    EXPECT_FALSE(RichText::HexColor("FFC92A"));
    EXPECT_FALSE(RichText::HexColor("#GG0000"));
    EXPECT_FALSE(RichText::HexColor("#"));
    EXPECT_EQ(RichText::NamedColor("white"), (Color{1.f, 1.f, 1.f, 1.f}));
    EXPECT_FALSE(RichText::NamedColor("reddish"));
}

TEST(RichTextTest, LabelRunsFollowItsRichTextSwitch) {
    Text label;
    label.text = "<color=red>5</color>/7";
    EXPECT_EQ(label.PlainText(), "5/7");
    EXPECT_EQ(label.Runs().size(), 2u);
    // The text isn't assigned again, so the results must follow the flag's current value.
    label.richText = false;
    EXPECT_EQ(label.PlainText(), "<color=red>5</color>/7");
    EXPECT_EQ(label.Runs(), (std::vector<TextRun>{{"<color=red>5</color>/7", {}, {}}}));
}

}  // namespace
