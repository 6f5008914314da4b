#pragma once
// The extension table's lookup and check: rows of an extension with its type
// and creator codes, "****" matching any code. Pure, no window.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

namespace engine {

// The row that fits the codes, -1 for none: the first row whose two codes
// equal them, else the last with that type and creator "****", else the
// first with type "****" and that creator. Codes compare exactly.
int32_t FindExtensionRow(const QStringList& types, const QStringList& creators, const QString& type,
                         const QString& creator);

// Lower-cases the extensions row by row and checks each row with accepts
// (text, kind: "Ext" or "TypeCreat"); stops at the first bad row. Columns
// of different lengths are refused untouched.
bool CheckExtensionTable(QStringList& exts, const QStringList& types, const QStringList& creators,
                         const std::function<bool(const QString&, const QString&)>& accepts);

} // namespace engine
