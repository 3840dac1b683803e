// DesignApplication: the process-wide running application's share of the design.
#include "design/DesignApplication.h"

DesignApplication& DesignApplication::Running() {
  static DesignApplication running;
  return running;
}
