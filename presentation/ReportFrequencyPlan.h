// The frequency-plan blocks of the design report: VCO divider text and tables, prescaler and loop-filter
// notes.
#pragma once

class FreqBand;
class LoopFilter;
class MultibandDesign;
class PLLSpecifications;
class RichTextReport;
class VCO;

// The band whose successor is `band`; null for a null band, the first band,
// or a band that is not in the list.
FreqBand* FindPreviousBand(const MultibandDesign& design, const FreqBand* band);

// A design with one frequency range: the VCO divider (and doubler) in use at
// the analysis frequency; one empty line when there is nothing to say.
void WriteVCODividerText(RichTextReport& out, const PLLSpecifications& specs, const VCO& vco,
                         double analysisFrequency);
// A design with several frequency ranges: one row per band, the last band first.
void WriteVCODividerTable(RichTextReport& out, const PLLSpecifications& specs, const VCO& vco);
// A translation loop whose output divider changes over the range.
void WriteTranslationLoopDividerTable(RichTextReport& out, const PLLSpecifications& specs, const VCO& vco);
void WriteFixedPrescalerNote(RichTextReport& out, const PLLSpecifications& specs);
// Written only when `noteFlag` is set and there is a filter; the filter's design-Kv note says what.
void WriteLoopFilterNote(RichTextReport& out, int noteFlag, LoopFilter* filter);
