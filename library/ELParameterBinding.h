// Hands template members and library values to the editable parameters, which sit below this layer.
#pragma once

#include "dataflow/ELMemberSettings.h"

class ELTemplate;
class ELVariable;
class LibVariable;
class YAUpdateSource;

// The fields of a member that a parameter reads; the attribute bits are the member's own.
ELMemberSettings MemberSettingsOf(const ELTemplate& member);
// A library value as a parameter takes it; a text value is marked as not a number.
ELLibraryValue LibraryValueOf(const LibVariable& value);

// The parameter operations that take a member or a library value, fed from the library classes.
void AttachTemplate(ELVariable& variable, ELTemplate* member, YAUpdateSource* owner);
void BindTemplate(ELVariable& variable, ELTemplate* member);
void SetFromLibrary(ELVariable& variable, const LibVariable* value, int editable);
