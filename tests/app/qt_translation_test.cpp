// Qt's own texts in each edition: the Chinese program's message boxes and
// questions have Chinese buttons, like its own dialogs; the English program's
// stay Qt's English, and so do the Chinese program's without the file.
#include "app/qt_translation.h"
#include "app/texts_en/texts_en.h"
#include "app/texts_zh/texts_zh.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

// A button's text as it reads, without its keyboard mnemonic ("&Yes", "是(&Y)").
QString reads(const QAbstractButton* button)
{
    QString text = button->text();
    text.remove(QLatin1Char('&'));
    text.remove(QRegularExpression(QStringLiteral("\\([A-Z]\\)$")));
    return text;
}

struct TranslationCase {
    const char* name;
    const Edition& ed;
    bool file_there;
    bool installed;
    const char* ok;
    const char* yes;
    const char* no;
};

TEST(QtTranslation, TheChineseProgramsStandardButtonsAreChineseAndAMissingFileIsHarmless)
{
    const QString qt_folder = qt_translations_folder();
    ASSERT_TRUE(QFileInfo::exists(QDir(qt_folder).filePath(QStringLiteral("qtbase_zh_CN.qm"))))
        << "Qt's translations are missing (scripts/setup installs them)";
    const QTemporaryDir empty;
    const TranslationCase cases[] = {
        {"Chinese", chinese_edition(), true, true, "确定", "是", "否"},
        {"Chinese without the file", chinese_edition(), false, false, "OK", "Yes", "No"},
        {"English", english_edition(), true, false, "OK", "Yes", "No"},
    };
    for (const TranslationCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTranslator translator;
        EXPECT_EQ(install_qt_translation(translator, c.ed, c.file_there ? qt_folder : empty.path()), c.installed);
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("caption"), QStringLiteral("text"),
                        QMessageBox::Ok | QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(reads(box.button(QMessageBox::Ok)), QString::fromUtf8(c.ok));
        EXPECT_EQ(reads(box.button(QMessageBox::Yes)), QString::fromUtf8(c.yes));
        EXPECT_EQ(reads(box.button(QMessageBox::No)), QString::fromUtf8(c.no));
    }
}

} // namespace
