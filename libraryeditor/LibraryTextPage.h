// The "Text" page of the library editor as its document sees it.
#pragma once

#include <string>

class LibraryTextPage {
 public:
  virtual ~LibraryTextPage() = default;
  // Replaces the text; the page is then unmodified.
  virtual void SetPageText(const std::string& text) = 0;
  virtual std::string PageText() const = 0;
  virtual bool IsPageModified() const = 0;
  virtual void SetPageModified(bool modified) = 0;
};
