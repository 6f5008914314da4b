// A libFuzzer program around one entry; RB_FUZZ_TARGET names it.
#include "fuzz/FuzzEntries.h"

#include <QApplication>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Made once and kept: the readers run under a live application object.
    new QApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzzentry::Entry entry = fuzzentry::EntryOf(QStringLiteral(RB_FUZZ_TARGET));
    if (!entry) std::abort();
    entry(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    return 0;
}
