/*
 * Pins down the exact error texts of JsonReader: file name, path to the value, what was expected
 * and what was found. Reads are wrapped in lambdas and passed to ErrorOf, which turns a thrown
 * JsonError into a string to compare.
 */
#include "engine/storage/JsonReader.h"

#include <functional>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/storage/ScratchDir.h"

namespace {

using engine::JsonError;
using engine::JsonReader;
using nlohmann::ordered_json;

// A read that does not throw yields "(no error)", so a missing error shows up as a plain text
// mismatch. Exceptions of other types pass through to the test framework.
std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const JsonError& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(JsonReaderTest, ErrorsNameTheFileAndThePath) {
    const ordered_json doc = ordered_json::parse(
        R"({"sets":[{"title":"a","level":3},{"title":7,"level":1.5}],"a/b":{"n":5000000000}})");
    JsonReader root(doc, "content/x.json");
    struct Case {
        std::function<void()> read;
        std::string message;
    };
    // The lambdas hold root by reference and run later in the loop, so root and doc must outlive
    // the table. In the path, a slash inside a key is written ~1, as in JSON Pointer. 5000000000
    // is above the 32-bit limit of 2147483647.
    const Case cases[] = {
        {[&] { root["sets"].At(1)["title"].String(); },
         "content/x.json: /sets/1/title: expected a string, found number 7"},
        {[&] { root["sets"].At(1)["level"].Int(); },
         "content/x.json: /sets/1/level: expected an integer, found number 1.5"},
        {[&] { root["sets"].At(0)["missing"]; },
         "content/x.json: /sets/0: missing member \"missing\""},
        {[&] { root["sets"].At(2); }, "content/x.json: /sets: index 2 out of range"},
        {[&] { root["a/b"]["n"].Int(); },
         "content/x.json: /a~1b/n: integer 5000000000 does not fit in 32 bits"},
        {[&] { root["sets"]["title"]; }, "content/x.json: /sets: expected an object, found array"},
        {[&] { root["sets"].At(0)["title"].Bool(); },
         "content/x.json: /sets/0/title: expected true or false, found string \"a\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf(c.read), c.message);

    EXPECT_EQ(root["sets"].At(0)["level"].Int(), 3);
    EXPECT_FLOAT_EQ(root["sets"].At(1)["level"].Float(), 1.5f);
    // A default turns a missing member into a value, where the plain index operator above throws.
    EXPECT_EQ(root["sets"].At(0).Int("absent", 9), 9);
    EXPECT_FALSE(root.Find("absent").has_value());
}

TEST(JsonReaderTest, ParseFileNamesTheFile) {
    testutil::ScratchDir dir;
    const auto file = dir / "broken.json";
    testutil::WriteFile(file, "{\"a\": [1, 2");
    std::string message = ErrorOf([&] { JsonReader::ParseFile(file); });
    // Searching from the end with start position 0 can match only at the front, so this is a
    // starts-with test; the rest of the message is left open.
    EXPECT_EQ(message.rfind(file.string() + ": not valid JSON", 0), 0u) << message;
    EXPECT_EQ(ErrorOf([&] { JsonReader::ParseFile(dir / "none.json"); }),
              (dir / "none.json").string() + ": file not found");
}

}  // namespace
