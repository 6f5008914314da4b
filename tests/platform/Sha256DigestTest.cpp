/*
 * Checks Sha256Digest against fixed digests, against feeding one byte at a time, against reuse
 * after Result, against the sha256sum tool on a file of about 100 MiB, and on paths that cannot be
 * read: a missing file, a folder and a named pipe. HexText::Encode gives the uppercase hex that
 * every check compares.
 */
#include "platform/files/Sha256Digest.h"

#include "support/TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <sys/stat.h>

using platform::HexText;
using platform::Sha256Digest;

TEST(Sha256Digest, KnownVectors) {
    struct Case {
        QByteArray input;
        QString hex;
    } cases[] = {
        {QByteArray(), u"E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855"_qs},
        {"abc", u"BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"_qs},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         u"248D6A61D20638B8E5C026930C3E6039A33CE45964FF2167F6ECEDD419DB06C1"_qs},
    };
    // The third input is 56 bytes long, so its padding spills into a second 64-byte block.
    for (const Case& c : cases) {
        EXPECT_EQ(HexText::Encode(Sha256Digest::Of(c.input)), c.hex);
        // Fed one byte at a time the digest is the same, and the object can be reused.
        Sha256Digest d;
        for (char ch : c.input)
            d.Add(&ch, 1);
        EXPECT_EQ(HexText::Encode(d.Result()), c.hex);
        // Result must start the digest afresh. If the earlier bytes were still counted, feeding
        // the input again would give a different digest.
        d.Add(c.input);
        EXPECT_EQ(HexText::Encode(d.Result()), c.hex);
    }
    // Each byte gives two uppercase digits, a zero byte included.
    EXPECT_EQ(HexText::Encode(QByteArray("\x00\x0f\xa0\xff", 4)), u"000FA0FF");
}

TEST(Sha256Digest, LargeFileMatchesSha256sum) {
    testsupport::TempTree tree;
    const QString path = tree.abs(u"data été.bin"_qs);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QByteArray block(1 << 20, Qt::Uninitialized);
        auto* rng = QRandomGenerator::global();
        for (int i = 0; i < 100; ++i) {
            rng->fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
            ASSERT_EQ(f.write(block), block.size());
        }
        // 100 blocks of 1 MiB plus three bytes make 104857603 bytes in all.
        ASSERT_EQ(f.write("tail", 3), 3); // not a whole number of pieces
    }
    int pieces = 0;
    // The callback must run at least twice over a file this size, so the file is not taken in one
    // piece.
    const auto ours = Sha256Digest::OfFile(path, [&] { ++pieces; });
    ASSERT_TRUE(ours.has_value());
    EXPECT_GE(pieces, 2);

    QProcess p;
    p.start(u"sha256sum"_qs, {u"--"_qs, path});
    ASSERT_TRUE(p.waitForFinished(60000));
    // sha256sum prints lowercase hex and then the name. The first 64 characters are the digest,
    // uppercased to match HexText.
    const QString theirs = QString::fromLatin1(p.readAllStandardOutput().left(64)).toUpper();
    EXPECT_EQ(HexText::Encode(*ours), theirs);
}

TEST(Sha256Digest, FilesThatCannotBeRead) {
    testsupport::TempTree tree;
    EXPECT_FALSE(Sha256Digest::OfFile(tree.abs(u"missing"_qs)).has_value());
    EXPECT_FALSE(Sha256Digest::OfFile(tree.dir(u"folder"_qs)).has_value());
    // A named pipe with no writer must not hang the digest.
    const QByteArray fifo = QFile::encodeName(tree.abs(u"pipe"_qs));
    // With no writer, opening a FIFO for reading blocks, so OfFile must give no value instead of
    // waiting.
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    EXPECT_FALSE(Sha256Digest::OfFile(fifo).has_value());
    const QString empty = tree.file(u"empty"_qs);
    EXPECT_EQ(HexText::Encode(Sha256Digest::OfFile(empty).value()),
              u"E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855");
}
