// LoopSchematic: the loop's picture as the system manager reaches it; the schematic layer implements it.
#pragma once

class LoopFilterValueViews;
class PLLContext;
class SchematicValueViews;
class YAPLLSchematic;

// The picture lives in a layer above the manager and is kept by its worksheet;
// the manager only binds the component texts to it and hands it new designs.
class LoopSchematic {
 public:
  virtual ~LoopSchematic() = default;
  // The value texts of the oscillators, VCO, prescaler and lock detector; null for none.
  virtual SchematicValueViews* GetValueViews() = 0;
  // The loop filter's value texts; null for none.
  virtual LoopFilterValueViews* GetFilterViews() = 0;
  // What the chip models bind their texts to.
  virtual YAPLLSchematic* GetPicture() = 0;
  // A new design chooses the picture's parts.
  virtual void ApplyDesign(const PLLContext&) {}
};
