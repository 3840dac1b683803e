// A computed result: data source, user of its owner and named symbol; placeholders and companions.
#pragma once

#include <cstdint>
#include <string>

#include "dataflow/YADataSource.h"
#include "dataflow/YASymbol.h"
#include "foundation/Vector.h"

class YARange;
class YAResultsSource;

class YAResult : public YADataSource, public YASymbol {
 public:
  // Kind codes answered by GetResultKind.
  enum Kind {
    kPlaceholder = 0,
    kReal = 1,
    kDualReal = 2,
    kSample = 3,
    kFormattedText = 5,
    kClockWaveform = 6,
    kMask = 7,
  };

  // Flag bits read by the plots.
  static constexpr std::uint32_t kFixedXRange = 0x4;
  static constexpr std::uint32_t kFixedYRange = 0x8;
  static constexpr std::uint32_t kExtraTriples = 0x40000;

  // Companion modes.
  enum CompanionMode { kNoCompanions = 0, kOneCompanion = 1, kCompanionChain = 3 };

  // Shares the owner's manager and names the owner as its parent without
  // becoming one of its children. A nonzero selector links the owner to this
  // result, so that it is recomputed after every matching change of the owner.
  YAResult(const char* name, YAResultsSource* owner, int typeCode, int selector, int tag);
  // Deletes the companion chain.
  ~YAResult() override;

  // Asks the owner to fill this result when it computes.
  void Calculate(YARecalcManager* run, int force) override;

  virtual int HasAttachment() const;
  virtual int GetResultKind() const;
  virtual int HasData() const;
  virtual void SetValue(double value, int index);
  virtual YARange* GetXRange() const;
  virtual std::string GetXTitle() const;
  virtual std::string GetXUnits() const;
  virtual double GetXMin() const;
  virtual double GetXMax() const;
  virtual Vector<double>* GetData();
  virtual std::string GetYTitle() const;
  virtual std::string GetYUnits() const;
  virtual double GetYMin() const;
  virtual double GetYMax() const;
  virtual double GetExtraValue() const;
  virtual int GetIntQuery() const;
  virtual std::string GetTextQuery() const;
  virtual std::string GetY2Title() const;

  int GetSymbolType() const override { return kResult; }
  int IsResult() const override { return 1; }
  // Only the plain result is a placeholder.
  int IsPlaceholder() const override { return GetResultKind() == kPlaceholder; }
  YAResult* AsResult() override { return this; }
  const YAResult* AsResult() const override { return this; }
  int ResultTypeCode() const override { return typeCode; }

  // Deletes the companions there were and makes `companion` the only one.
  void SetCompanion(YAResult* companion);
  // Links `companion` in directly after this result.
  void AddCompanion(YAResult* companion);
  YAResult* FindCompanion(int typeCode) const;
  // The first companion for r == this, else r's next companion; null for null.
  YAResult* NextCompanion(const YAResult* r) const;

  // Kind setters on the flag word; the bit groups are read by plots and reports.
  void SetTimeDomainForm(int on);
  void SetFrequencyDomainForm(int on);
  void SetReportForm(int on);
  void SetMaskForm(int on);

  YADataSource* ownerSource;  // not owned; null without an owner
  std::uint32_t flags = 3;
  int computed = 0;  // what the owner's CalculateResult last answered
  int typeCode;
  int computes = 0;  // nonzero: Calculate asks the owner to fill this result
  std::string caption;
  std::string curveLabel;
  std::string thirdText;
  YAResult* nextCompanion = nullptr;  // owned chain
  YAResult* parentResult = nullptr;   // the result this one accompanies
  int companionMode = kNoCompanions;
  int secondary = 0;

 private:
  void DeleteCompanions();
};
