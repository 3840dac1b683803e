// Checking a table pasted from a spreadsheet (tab-separated text) before the tuning or phase-noise table
// takes it.
#pragma once

#include <string>
#include <vector>

enum class PastedTableKind { kTuning, kPhaseNoise };

// The largest table the editor takes from the clipboard.
constexpr int kMaxPastedCells = 500;

// 1 when `text` is a table of two columns of numbers that the table may take: `values` then holds
// them row by row (volts and frequency, or offset and phase noise). 0 otherwise, with `message`
// telling why; nothing else changes.
int CheckPastedTable(const std::string& text, PastedTableKind kind, std::vector<double>& values,
                     std::string& message);

// A table's cells as the clipboard takes them: a tab between cells, a line feed after every row.
std::string TableText(const std::vector<std::string>& cells, int columns);
