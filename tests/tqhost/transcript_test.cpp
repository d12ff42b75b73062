// The transcript keeps every byte of a text and the key order of its objects.

#include "tqhost/script/transcript.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tqhost/script/transcript_objects.h"

namespace tq {
namespace {

TEST(TranscriptText, EveryByteIsOneEscapedCharacter) {
  struct Case {
    std::string bytes;
    std::string json;
  } cases[] = {
      {"\r\n", R"("\r\n")"},
      {std::string("\x00\x01\x1f", 3), R"("\u0000\u0001\u001f")"},
      {"\x80\xA0\xE9\xFF", R"("\u0080\u00a0\u00e9\u00ff")"},
      {"say \"hi\" \\ ok", R"("say \"hi\" \\ ok")"},
      {"", R"("")"},
  };
  // The third argument of dump escapes everything beyond ASCII; without it the library would write
  // those characters as UTF-8 and the expected strings would not match.
  for (const Case& c : cases) {
    EXPECT_EQ(Transcript::text(c.bytes).dump(-1, ' ', true), c.json) << c.json;
    EXPECT_EQ(Transcript::bytes(Transcript::text(c.bytes)), c.bytes) << c.json;
  }
}

// A text holding all 256 values, among them zero, line feed, quote and backslash, must still give
// one line that parses back to the same bytes.
TEST(TranscriptText, AllBytesSurviveAWrittenLine) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  std::ostringstream out;
  Transcript transcript(&out);
  transcript.write(transcript::call_return("GETCLI", all));

  std::string line = out.str();
  ASSERT_EQ(line.back(), '\n');
  // The closing line feed is taken off first, so that one found afterwards could only come from
  // inside the text.
  line.pop_back();
  EXPECT_EQ(line.find('\n'), std::string::npos);
  // The loop variable is unsigned on purpose: where char is signed, a byte from 0x80 up would be
  // negative and pass the comparison unseen.
  for (unsigned char c : line) EXPECT_LT(c, 0x80) << "the line is plain ASCII";
  EXPECT_EQ(Transcript::bytes(nlohmann::ordered_json::parse(line)["text"]), all);
}

// U+0100 is 256, the first character that no single byte can stand for.
TEST(TranscriptText, CharacterAboveByteRangeIsRefused) {
  EXPECT_THROW(Transcript::bytes(nlohmann::ordered_json("\u0100")), std::invalid_argument);
}

TEST(TranscriptWrite, OneCompactLinePerObjectInKeyOrder) {
  std::ostringstream out;
  Transcript transcript(&out);
  transcript.write(
      transcript::message("Done\r\n", "Close", Buttons::kOkCancel, Icon::kStop, Answer::kCancel));
  transcript.write(transcript::input("Date?", "New date", "063024", true, "07\xE9"));
  transcript.write(transcript::beep());
  transcript.write(transcript::end(DialogEnd::kCancelled));
  // A call without a text leaves the key out altogether, unlike an empty text, which would be a
  // string.
  transcript.write(transcript::call_return("CLOSEMO", std::nullopt));
  EXPECT_EQ(
      out.str(),
      R"({"op":"message","title":"Close","text":"Done\r\n","buttons":"OKCancel","icon":"stop","answer":"Cancel"})"
      "\n"
      R"({"op":"input","title":"New date","prompt":"Date?","default":"063024","answer":"OK","text":"07\u00e9"})"
      "\n"
      R"({"op":"beep"})"
      "\n"
      R"({"op":"end","how":"cancelled"})"
      "\n"
      R"({"op":"return","call":"CLOSEMO"})"
      "\n");
}

// A transcript made without a stream accepts objects and drops them.
TEST(TranscriptWrite, NoStreamWritesNothing) {
  Transcript transcript;
  EXPECT_NO_THROW(transcript.write(transcript::beep()));
}

TEST(TranscriptDialog, ControlsInCreationOrderAndItemsOnlyWithAList) {
  DialogLayout layout;
  layout.title = "Pick";
  layout.width = 100;
  layout.height = 50;
  // The ids run 7, then 3, so sorting by id would show in the expected text.
  layout.controls = {{7, ControlKind::kEdit, "", 1, 2, 30, 12, 0},
                     {3, ControlKind::kButton, "OK", 4, 5, 20, 14, 0}};
  EXPECT_EQ(transcript::dialog(layout).dump(),
            R"({"op":"dialog","title":"Pick","width":100,"height":50,"controls":[)"
            R"({"id":7,"kind":"edit","text":"","x":1,"y":2,"width":30,"height":12},)"
            R"({"id":3,"kind":"button","text":"OK","x":4,"y":5,"width":20,"height":14}]})");

  layout.controls.push_back({9, ControlKind::kList, "", 0, 0, 10, 10, 0});
  layout.items = {"A *\xE9"};
  EXPECT_EQ(transcript::dialog(layout)["items"].dump(-1, ' ', true), R"(["A *\u00e9"])");
  // With a list control present, an empty list still gives the key with an empty array.
  layout.items.clear();
  EXPECT_EQ(transcript::dialog(layout)["items"].dump(), "[]");
}

TEST(TranscriptEvent, StateKeepsItsOrderAndKinds) {
  // The number has to stay a JSON number and the empty text a string.
  DialogState state = {
      {"text", std::string("AB")}, {"selection", -1LL}, {"selected", std::string("")}};
  EXPECT_EQ(
      transcript::event("type AB", state).dump(),
      R"({"op":"event","event":"type AB","state":{"text":"AB","selection":-1,"selected":""}})");
}

}  // namespace
}  // namespace tq
