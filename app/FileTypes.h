#pragma once
// The program's file types: any file, and folders.
#include <QString>
#include <QStringList>

struct FileType {
    QString name;
    QStringList extensions;
    QString typeCode;
    QString creatorCode;
    QString mimeType;
    QString uniformType;
    bool imported = true;
};

namespace FileTypes {

// Makes the two types once; before that both accessors give nullptr.
void _Initialize();
const FileType* Any();
const FileType* Folder();

} // namespace FileTypes
