#pragma once
#include <QString>

// How the production register composes and compares its numbers. The entry window's Enter
// checks, its save and its searches all go through here, so a number is looked up exactly as
// it is stored.
namespace production {

// Engine number as stored: the product's prefix followed directly by the typed number, both
// trimmed; the typed number alone when there is no prefix.
QString engineNumber(const QString& prefix, const QString& typed);

// Frame number as stored: the prefix, one blank and the typed number, both trimmed; the typed
// number alone when there is no prefix.
QString frameNumber(const QString& prefix, const QString& typed);

// " like '%text%' ESCAPE '\'" with the text quoted and its % and _ taken literally: a typed
// wildcard must not make a duplicate check match every row.
QString likeContaining(const QString& text);

// " and (doc_no <> 'doc' or doc_no is null)": leaves the row being overwritten out of its own
// duplicate checks. Empty when doc is empty (no row is being overwritten then).
QString otherThanDocument(const QString& doc);

// A document number made of ASCII digits only (and at least one).
bool allDigits(const QString& text);

} // namespace production
