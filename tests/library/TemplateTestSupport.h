// Object templates for tests, written in the template source form, installed as the application's for a test.
#pragma once

#include <memory>

#include "library/ELObjTemplate.h"
#include "library/ObjectTemplates.h"
#include "tools/templatec/TemplateSource.h"

// Compiles `source` and installs the templates for the fixture's lifetime.
class InstalledTemplates {
 public:
  explicit InstalledTemplates(const char* source) {
    CompileTemplateSource(source, "test.tpl", manager_);
    SetObjectTemplates(&manager_);
  }
  ~InstalledTemplates() { SetObjectTemplates(nullptr); }
  InstalledTemplates(const InstalledTemplates&) = delete;
  InstalledTemplates& operator=(const InstalledTemplates&) = delete;

  ELObjTemplate* Find(const char* name) const { return manager_.FindTemplate(name); }
  ELObjTemplateManager& Manager() { return manager_; }

 private:
  ELObjTemplateManager manager_;
};

// A, an options member, switches between a block of C1 and one of C2 and
// C3; B follows the switch. H is hidden; S a selector over two selections.
inline const char* const kSwitchTemplate = R"(
template Sw
  options A def=0
    option 1 ONE "One"
    option 2 TWO "Two"
  end
  switch A
    case 1 First
      double C1 omit_ok
    end
    case 2 Second
      double C2 omit_ok
      string C3 omit_ok
    end
  end
  double B def=4
  double H hidden omit_ok
end
template SwOmit
  options A omit_ok
    option 1 ONE "One"
  end
  switch A
    case 1 First
      double C1 omit_ok
      options N omit_ok
        option 1 INNER "Inner"
      end
      switch N
        case 1 Inner
          double D1 omit_ok
        end
      end
    end
  end
end
template Sel
  selector S
    selection Low order=1 require=lo
    selection High order=2
  end
  switch S
    case 0 Low
      double L omit_ok
    end
    case 1 High
      double U omit_ok
    end
    case 1 AlsoHigh
      double U2 omit_ok
    end
  end
end
)";
