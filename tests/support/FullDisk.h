#pragma once
// A small file system of its own, mounted on a folder, that can be filled to
// its last block: where a write fails for lack of room, for the super-user
// too. A tmpfs where mounting one is allowed, else an ext2 image on a loop
// device; neither: usable() is false and the test is skipped.
#include <QByteArray>
#include <QString>

namespace testsupport {

class FullDisk {
public:
    // Mounted on the folder `at`, which must exist and be empty; `imageDir`
    // holds the image when a loop device is used.
    FullDisk(const QString& at, const QString& imageDir);
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool usable() const { return mounted_; }
    QString path() const { return at_; }
    // Takes every free block with one filler file; true when a write then
    // fails for lack of room.
    bool fill();

private:
    QString at_;
    bool mounted_ = false;
};

} // namespace testsupport
