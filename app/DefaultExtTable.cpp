/*
 * Holds the built-in extension table as rows of extension, four-character type and creator code,
 * and gives one column of it as a list. Calls with 0, 1 and 2 return parallel lists of equal
 * length in table order, where one index is one row. An extension can appear on several rows, such
 * as ".img", ".doc" or ".xls", because each row pairs it with a different type or creator. All
 * rows are kept, so the lists are not free of repeats.
 */
#include "app/App.h"

#include "app/AppServices.h"

namespace {

// All three fields are Latin-1 literals. The ".cgi" row's empty creator becomes an empty QString.
struct DefaultRow {
    const char* ext;
    const char* type;
    const char* creator;
};

// Several types end with a space: it is one of their four characters.
constexpr DefaultRow kDefaultTable[] = {
    {".wp4", ".WP4", "WPC2"},  {".wp5", ".WP5", "WPC2"},   {".wp6", ".WP6", "WPC2"},
    {".psd", "8BPS", "8BIM"},  {".svx", "8SVX", "SCPL"},   {".al", "ALAW", "SCPL"},
    {".app", "APPL", "****"},  {".snd", "BINA", "SCPL"},   {".bmp", "BMPf", "ogle"},
    {".exe", "DEXE", "VtPC"},  {".img", "dimg", "ddsk"},   {".dv", "dvc!", "TVOD"},
    {".fdf", "FDF ", "CARO"},  {".fli", "FLI ", "TVOD"},   {".hcom", "FSSD", "SCPL"},
    {".gif", "GIFf", "****"},  {".img", "hdro", "ddsk"},   {".txt", "Icon", "Mngl"},
    {".jpg", "JPEG", "****"},  {".mov", "MooV", "****"},   {".vob", "MPEG", "TVOD"},
    {".mpg", "MPEG", "****"},  {".okt", "OKTA", "SCPL"},   {".scpt", "osas", "ToyS"},
    {".scpt", "osas", "VIZF"}, {".cpt", "PACT", "CPCT"},   {".cgi", "PDF ", ""},
    {".pdf", "PDF ", "****"},  {".pct", "PICT", "****"},   {".pit", "PIT ", "SITx"},
    {".png", "PNGf", "ogle"},  {".pntg", "PNTG", "ogle"},  {".pot", "PPOT", "PPT3"},
    {".pps", "PPSS", "PPT3"},  {".pwz", "PPWZ", "PPT3"},   {".pxr", "PXR ", "8BIM"},
    {".qif", "qtif", "ogle"},  {".img", "rohd", "ddsk"},   {".rsrc", "rsrc", "RSED"},
    {".rtf", "RTF ", "MSWD"},  {".sd2", "Sd2f", "TVOD"},   {".dot", "sDBN", "MSWD"},
    {".sfil", "sfil", "****"}, {".sit", "SITD", "SITx"},   {".ppt", "SLD3", "PPT3"},
    {".ppt", "SLD8", "PPT3"},  {".xlt", "sLS3", "XCEL"},   {".xlt", "sLS4", "XCEL"},
    {".xlt", "sLS5", "XCEL"},  {".xlt", "sLS8", "XCEL"},   {".nst", "STrk", "SCPL"},
    {".txt", "TEXT", "****"},  {".ascii", "TEXT", "ttxt"}, {".shar", "TEXT", "UnSh"},
    {".htm", "TEXT", "MSIE"},  {".bst", "TEXT", "*TEX"},   {".tiff", "TIFF", "****"},
    {".tga", "TPIC", "ogle"},  {".txt", "ttro", "ttxt"},   {".ul", "ULAW", "TVOD"},
    {".avi", "VfW ", "TVOD"},  {".voc", "VOC ", "SCPL"},   {".doc", "W6BN", "MSWD"},
    {".doc", "W8BN", "MSWD"},  {".dot", "W8TN", "MSWD"},   {".wav", "WAVE", "****"},
    {".doc", "WDBN", "MSWD"},  {".dic", "WDCD", "MSSP"},   {".wiz", "WIZ!", "MSWD"},
    {".wpm", "WPD1", "WPC2"},  {".dot", "WTBN", "MSWD"},   {".xlc", "XLC ", "XCEL"},
    {".xlc", "XLC3", "XCEL"},  {".xlm", "XLM ", "XCEL"},   {".xlm", "XLM3", "XCEL"},
    {".xlm", "XLM4", "XCEL"},  {".xls", "XLS ", "XCEL"},   {".xls", "XLS3", "XCEL"},
    {".xls", "XLS4", "XCEL"},  {".xls", "XLS5", "XCEL"},   {".xls", "XLS8", "XCEL"},
    {".xlw", "XLW ", "XCEL"},  {".zip", "ZIP ", "****"},   {".taz", "ZIVU", "SITx"},
};

} // namespace

QStringList App::RetDefTabExt(qint16 column) {
    QStringList out;
    // Any column outside 0 to 2, such as 3, gives the message and an empty list.
    if (column < 0 || column > 2) {
        appservices::ConsistencyMessage(QStringLiteral(
            "Error ! Please contact the authors.\nRetDefTabExt, which Tab: Ext, Type or Creat ?"));
        return out;
    }
    // The row count is known at compile time, so the list is reserved once.
    out.reserve(std::size(kDefaultTable));
    for (const DefaultRow& r : kDefaultTable)
        out.append(QString::fromLatin1(column == 0 ? r.ext : column == 1 ? r.type : r.creator));
    return out;
}
