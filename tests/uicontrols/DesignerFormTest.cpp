// A Veltrix control on a form in Designer's own form editor and property editor (the components
// Designer itself is made of), driven as a person drives them: a click on the property editor's
// check box of a refused property.
#include "EnvGuard.h"
#include "Mover.h"
#include "TestPrompter.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QUndoStack>
#include <QtDesigner/QDesignerComponents>
#include <QtDesigner/QDesignerFormEditorInterface>
#include <QtDesigner/QDesignerFormWindowInterface>
#include <QtDesigner/QDesignerFormWindowManagerInterface>
#include <QtDesigner/QDesignerIntegration>
#include <QtDesigner/QDesignerPropertyEditorInterface>
#include <QtDesigner/QDesignerPropertySheetExtension>
#include <QtDesigner/QExtensionManager>
#include <gtest/gtest.h>

namespace {

const char *const MoverForm = R"(<ui version="4.0"><class>Form</class>
<widget class="QWidget" name="Form">
 <property name="geometry"><rect><x>0</x><y>0</y><width>200</width><height>100</height></rect></property>
 <widget class="Veltrix::Mover" name="mover">
  <property name="geometry"><rect><x>10</x><y>10</y><width>20</width><height>20</height></rect></property>
 </widget>
</widget>
<customwidgets><customwidget><class>Veltrix::Mover</class><extends>QWidget</extends>
 <header>veltrix/Mover.h</header></customwidget></customwidgets>
<resources/><connections/></ui>)";

// The property editor's check box of a property, as shown when its row is being edited (a click
// on the value opens the row's editor).
QCheckBox *checkBoxOf(QDesignerPropertyEditorInterface *editor, const QString &property)
{
    QTreeWidget *tree = nullptr;
    for (QTreeWidget *t : editor->findChildren<QTreeWidget *>())
        if (t->isVisible())
            tree = t;
    if (!tree)
        return nullptr;
    QTreeWidgetItem *row = nullptr;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->text(0) == property)
            row = *it;
    if (!row)
        return nullptr;
    tree->scrollToItem(row);
    const QPoint value(tree->header()->sectionPosition(1) + 8, tree->visualItemRect(row).center().y());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, value);
    for (QCheckBox *box : tree->viewport()->findChildren<QCheckBox *>())
        if (box->isVisible())
            return box;
    return nullptr;
}

} // namespace

TEST(VeltrixInDesigner, ARefusedMoverEnabledShowsTheKeptValueAtOnceAndLeavesTheFormUnmodified)
{
    // Designer's components read and write their settings under the home folder.
    QTemporaryDir home;
    const EnvGuard homeDir("HOME", home.path().toUtf8());
    const EnvGuard configDir("XDG_CONFIG_HOME", home.path().toUtf8());
    QCoreApplication::addLibraryPath(QStringLiteral(VELTRIX_PLUGINS_ROOT)); // its designer/ holds the plug-in
    TestPrompter prompter;

    QDesignerComponents::initializeResources();
    QDesignerFormEditorInterface *core = QDesignerComponents::createFormEditor(nullptr);
    QDesignerPropertyEditorInterface *editor = QDesignerComponents::createPropertyEditor(core, nullptr);
    core->setPropertyEditor(editor);
    core->setIntegration(new QDesignerIntegration(core, core));
    QDesignerComponents::initializePlugins(core);

    QWidget holder; // a form window sits in a window of Designer's
    holder.resize(300, 200);
    QDesignerFormWindowInterface *form = core->formWindowManager()->createFormWindow(&holder);
    form->resize(300, 200);
    ASSERT_TRUE(form->setContents(QString::fromUtf8(MoverForm)));
    holder.show();
    core->formWindowManager()->setActiveFormWindow(form);
    auto *mover = form->mainContainer()->findChild<Veltrix::Mover *>(QStringLiteral("mover"));
    ASSERT_NE(mover, nullptr);
    ASSERT_FALSE(mover->UserMode());
    form->clearSelection();
    form->selectWidget(mover, true);
    editor->resize(400, 600);
    editor->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
    ASSERT_EQ(editor->object(), mover);
    ASSERT_FALSE(form->isDirty());

    auto *sheet = qt_extension<QDesignerPropertySheetExtension *>(core->extensionManager(), mover);
    ASSERT_NE(sheet, nullptr);
    const int enabled = sheet->indexOf(QStringLiteral("Enabled"));
    ASSERT_GE(enabled, 0);

    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        QCheckBox *box = checkBoxOf(editor, QStringLiteral("Enabled"));
        ASSERT_NE(box, nullptr);
        ASSERT_FALSE(box->isChecked());
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
        QCoreApplication::processEvents(); // what the plug-in does once Designer has recorded the change

        ASSERT_EQ(prompter.shown.size(), attempt) << "one message for each tick, none for taking it back";
        EXPECT_EQ(prompter.shown.last().text, QStringLiteral("Can't Change This Property At Designe Time ."));
        EXPECT_FALSE(box->isChecked()) << "the kept value shows at once";
        EXPECT_FALSE(mover->Enabled());
        EXPECT_FALSE(form->isDirty()) << "the form is not modified";
        EXPECT_EQ(form->commandHistory()->count(), 0) << "nothing to undo or redo";
        EXPECT_FALSE(sheet->property(enabled).toBool());
        EXPECT_FALSE(sheet->isChanged(enabled)) << "not marked as set by hand";
    }
}
