#include "platform/controls/DropItems.h"

#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>
#include <unistd.h>

using platform::DropItems;

// A drag names items of this machine only: a file URL of another host, or a
// URL of another scheme, carries no item, even where its path is one here.
TEST(DropItems, OnlyThisMachinesFilesAreItems) {
    char name[256] = {};
    ASSERT_EQ(::gethostname(name, sizeof name - 1), 0);
    const QByteArray own(name);
    struct Case {
        QByteArray url;
        QByteArray path; // empty: no item
    };
    const Case cases[] = {
        {"file:///etc/hosts", "/etc/hosts"},
        {"file://localhost/etc/hosts", "/etc/hosts"},
        {"file://" + own + "/etc/hosts", "/etc/hosts"},
        {"file:///tmp/caf%C3%A9%FF/", "/tmp/caf\xC3\xA9\xFF"},
        {"file://fileserver.example/etc/passwd", ""},
        {"file://192.0.2.7/home/user/x", ""},
        {"smb://fileserver.example/share/x", ""},
        {"sftp://host/etc/passwd", ""},
        {"https://example.org/x", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        QMimeData mime;
        mime.setUrls({QUrl::fromEncoded(c.url)});
        const DropItems items = DropItems::FromMime(&mime);
        if (c.path.isEmpty()) {
            EXPECT_TRUE(items.IsEmpty()) << items.NativePaths().value(0).toStdString();
            EXPECT_EQ(items.NonItemCount(), 1);
        } else {
            EXPECT_EQ(items.NativePaths(), QList<QByteArray>{c.path});
        }
    }
}

// A drag from another program, as the window system hands it over: its list
// read as bytes on demand.
class ForeignDrag : public QMimeData {
public:
    explicit ForeignDrag(const QByteArray& list) : list_(list) {}
    QStringList formats() const override { return {"text/uri-list"}; }
    bool hasFormat(const QString& mime) const override { return mime == "text/uri-list"; }

protected:
    QVariant retrieveData(const QString& mime, QMetaType) const override {
        return mime == "text/uri-list" ? QVariant(list_) : QVariant();
    }

private:
    QByteArray list_;
};

// A drag source that puts a name's bytes in its list unencoded: a byte past
// ASCII is the path's own, never the replacement mark's, which would name
// another item. Comments and blank lines name none.
TEST(DropItems, BytesLeftUnencodedInTheListAreThePathsOwn) {
    const ForeignDrag mime("# a comment\r\nfile:///tmp/caf\xE9\r\n\r\nfile:///tmp/caf\xC3\xA9%20x\r\n"
                           "file:///tmp/a%0Ab\r\n");
    EXPECT_EQ(DropItems::FromMime(&mime).NativePaths(),
              QList<QByteArray>({"/tmp/caf\xE9", "/tmp/caf\xC3\xA9 x", "/tmp/a\nb"}));
}
