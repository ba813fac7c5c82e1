#include "EmployeePhoto.h"
#include "EditorFixture.h"

#include <QBuffer>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

QByteArray pngBytes(const QImage &img)
{
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return bytes;
}

} // namespace

class EmployeePhotoTest : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_TRUE(m_dir.isValid());
        // A wide picture: red on the left half, blue on the right.
        QImage wide(300, 100, QImage::Format_RGB32);
        wide.fill(Qt::red);
        for (int y = 0; y < 100; ++y)
            for (int x = 150; x < 300; ++x)
                wide.setPixelColor(x, y, Qt::blue);
        m_png = m_dir.filePath(QStringLiteral("wide.png"));
        ASSERT_TRUE(wide.save(m_png));
        // Employee 12 holds a stored photo (PNG bytes, as another program may have stored them).
        QImage stored(50, 50, QImage::Format_RGB32);
        stored.fill(Qt::green);
        m_stored = pngBytes(stored);
        exec(QStringLiteral("UPDATE Employee SET Img = ? WHERE ID = 12"), {m_stored});
    }
    QByteArray img(int id) { return value(QStringLiteral("SELECT Img FROM Employee WHERE ID = ?"), {id}).toByteArray(); }
    QTemporaryDir m_dir;
    QString m_png;
    QByteArray m_stored;
};
HR_INSTANTIATE_ENGINES(EmployeePhotoTest);

TEST_P(EmployeePhotoTest, AChosenPictureIsStoredStretchedAsA240SquareBitmap)
{
    logIn({1, 2});
    TestPrompter p;
    auto ed = editor(false, 12);
    EXPECT_FALSE(ed->picture().isNull()); // the stored photo is shown
    p.answerFile(m_png);
    ed->IMG_DblClick();
    EXPECT_EQ(ed->pictureTag(), QFileInfo(m_png).absoluteFilePath());
    ed->CmdSave_Click();
    const QByteArray bytes = img(12);
    ASSERT_TRUE(bytes.startsWith("BM")) << bytes.left(8).toHex().constData();
    EXPECT_LE(bytes.size(), EmployeePhoto::MaxBytes);
    const QImage stored = QImage::fromData(bytes, "BMP");
    ASSERT_EQ(stored.size(), QSize(240, 240));
    // Stretched, not cut: both halves of the wide picture fill the square.
    EXPECT_EQ(stored.pixelColor(30, 120), QColor(Qt::red));
    EXPECT_EQ(stored.pixelColor(210, 120), QColor(Qt::blue));
    EXPECT_EQ(stored.pixelColor(30, 5), QColor(Qt::red));
    EXPECT_TRUE(p.shown.size() == 1) << qPrintable(p.texts().join(QLatin1Char('|'))); // only the question
}

TEST_P(EmployeePhotoTest, ClearingStoresNullAndAnUnchangedPhotoStaysByteForByte)
{
    logIn({1, 2});
    TestPrompter p;
    {
        // Saved without a new choice: the stored bytes stay as they are.
        auto ed = editor(false, 12);
        ed->TxtName->setText(QStringLiteral("Ana Silva Lopes"));
        ed->CmdSave_Click();
        EXPECT_EQ(column(12, "Name").toString(), QStringLiteral("Ana Silva Lopes"));
        EXPECT_EQ(img(12), m_stored);
    }
    {
        // A file was chosen, then the picture cleared: NULL, although the tag still names the file.
        auto ed = editor(false, 12);
        p.answerFile(m_png);
        ed->IMG_DblClick();
        ed->CmdClearPic->click();
        EXPECT_FALSE(ed->pictureTag().isEmpty());
        ed->CmdSave_Click();
        EXPECT_TRUE(column(12, "Img").isNull());
    }
    {
        // A new employee without a picture has none.
        auto ed = editor(true);
        fillNew(*ed, QStringLiteral("58"));
        ed->CmdSave_Click();
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Employee WHERE ID = 58")), 1);
        EXPECT_TRUE(column(58, "Img").isNull());
    }
    {
        // Cancel in the file dialog changes nothing; a file that is no picture says why.
        auto ed = editor(false, 21);
        p.clear();
        p.answerFile(QString());
        ed->IMG_DblClick();
        EXPECT_TRUE(p.shown.isEmpty());
        const QString text = m_dir.filePath(QStringLiteral("note.txt"));
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
        f.close();
        p.answerFile(text);
        ed->IMG_DblClick();
        ASSERT_EQ(p.shown.size(), 1);
        EXPECT_EQ(p.shown.first().icon, MsgIcon::Critical);
        EXPECT_TRUE(ed->picture().isNull());
        EXPECT_TRUE(ed->pictureTag().isEmpty());
    }
}

TEST_P(EmployeePhotoTest, CorlanthStoresTheShownPhotoAgainAfterEverySave)
{
    setEdition(Edition::Corlanth);
    logIn({1, 2});
    TestPrompter p;
    auto ed = editor(false, 12);
    ed->CmdSave_Click();
    const QByteArray bytes = img(12);
    ASSERT_TRUE(bytes.startsWith("BM"));
    const QImage stored = QImage::fromData(bytes, "BMP");
    EXPECT_EQ(stored.size(), QSize(240, 240));
    EXPECT_EQ(stored.pixelColor(120, 120), QColor(Qt::green));

    // No picture: NULL, and a new employee without one gets none (there is no design picture).
    ed->CmdClearPic_Click();
    ed->CmdSave_Click();
    EXPECT_TRUE(column(12, "Img").isNull());
    auto created = editor(true);
    fillNew(*created, QStringLiteral("58"));
    created->CmdSave_Click();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Employee WHERE ID = 58 AND Img IS NULL")), 1);
}
