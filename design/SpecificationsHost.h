// What the design specifications ask of the system that owns them.
#pragma once

class PLLContext;
class YADataSource;

// The system manager implements it; the specifications sit below it.
class SpecificationsHost {
 public:
  virtual ~SpecificationsHost() = default;
  // The "Frequency" of the reference oscillator.
  virtual double GetReferenceFrequency() = 0;
  // Chip prescaler × external prescaler ratio × feedback-path divider.
  virtual double GetFixedPrescaling() = 0;
  // The output frequency the frequency-domain analysis looks at.
  virtual double GetAnalysisFrequency() = 0;
  virtual YADataSource* GetReferenceSource() = 0;
  virtual YADataSource* GetPrescalerSource() = 0;
  // The design record built while a document is read; null otherwise.
  virtual const PLLContext* GetArchiveContext() { return nullptr; }
};
