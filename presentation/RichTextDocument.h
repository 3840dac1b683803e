// The plain model of a rich-text page: paragraphs of styled runs, and the reader that builds it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct RichTextRun {
  std::string text;  // code page 1252; a tab is '\t', a line break inside the paragraph '\n'
  bool bold = false;
  int halfPoints = 24;
  int colour = 0;  // index into the document's colour table; 0 the automatic colour

  bool operator==(const RichTextRun&) const = default;
};

struct RichTextParagraph {
  enum Alignment { kLeft = 0, kCentre = 1, kRight = 2 };
  int alignment = kLeft;
  std::vector<int> tabStops;  // twips
  std::vector<RichTextRun> runs;

  std::string Text() const;
  bool operator==(const RichTextParagraph&) const = default;
};

struct RichTextDocument {
  std::vector<RichTextParagraph> paragraphs;
  // Colour 0 is the automatic colour; each entry is 0x00BBGGRR.
  std::vector<std::uint32_t> colours;

  // The paragraphs' texts, each ended by a line feed.
  std::string PlainText() const;
  bool Empty() const { return paragraphs.empty(); }
};

// Reads the subset the program writes and ships: paragraphs, bold, sizes,
// colours, alignment, tab stops and escaped characters. Unknown control words
// are ignored and unknown or ignorable destinations skipped; a literal tab is a
// tab and literal line ends are ignored.
class RichTextReader {
 public:
  static constexpr int kMaxDepth = 64;

  // False (the document then holds nothing) for a stream that is not rich
  // text or nests its groups deeper than kMaxDepth; error() tells why.
  bool Read(std::string_view bytes, RichTextDocument& document);
  const std::string& error() const { return error_; }

 private:
  std::string error_;
};
