// Wizard defaults for the wizard tests: the shipped "WizardDefaults" template installed while an object
// lives, and defaults objects parsed from the text a chip's block or the defaults library holds.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "library/LibraryObject.h"
#include "tests/library/TemplateTestSupport.h"

namespace wizardtest {

struct ShippedWizardTemplate {
  static std::string Source() {
    std::ifstream in(std::string(OSTREL_SOURCE_DIR) + "/data/templates/wizard.tpl");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::string text = Source();
  InstalledTemplates templates{text.c_str()};
};

// The template must outlive the object.
inline std::shared_ptr<LibraryObject> Defaults(const char* body) {
  auto defaults = std::make_shared<LibraryObject>("WizardDefaults");
  defaults->SetTemplate(nullptr);
  std::string errors;
  EXPECT_TRUE(defaults->ParseModel(body, "", errors, 0)) << errors;
  return defaults;
}

}  // namespace wizardtest
