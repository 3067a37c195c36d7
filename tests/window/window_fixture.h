// What the window tests share: a fresh window for each test function, and
// the ways they reach, fill and look at its pages.
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTabWidget>
#include <QtTest>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

#include <memory>

#include "Main.h"
#include "box_answerer.h"
#include "find_control.h"
#include "page_controls.h"
#include "page_snapshot.h"

inline const char* const kPages[] = {"pgFTTH", "pgPAC", "pgRADIO", "pgMAC"};

// How the user got to the kind now selected.
enum class KindState { fresh, mouseClick, mousePressReleasedElsewhere, arrowKeys, code, limpar, pageSwitch };

Q_DECLARE_METATYPE(KindState)

#ifdef Q_OS_WIN
// The clipboard's CF_UNICODETEXT, as Windows hands it to any program.
inline QString NativeClipboardText()
{
    if (!OpenClipboard(nullptr))
        return QStringLiteral("(clipboard busy)");
    QString text = QStringLiteral("(no text)");
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = QString::fromWCharArray(chars);
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}
#endif

// The confirmation box as `window`'s FTTH page opens it, answered Cancel.
inline SeenBox CancelledConfirmation(TfrmMain& window)
{
    const BoxAnswerer answerer([](QMessageBox* box) { box->button(QMessageBox::Cancel)->click(); });
    FindControl<QPushButton>(&window, QStringLiteral("btnLimparCampos"))->click();
    return answerer.Seen();
}

class WindowFixture {
protected:
    std::unique_ptr<TfrmMain> window;

    // A new window, shown and active, for each test function.
    void OpenWindow()
    {
        window = std::make_unique<TfrmMain>();
        window->show();
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    template <typename T = QWidget>
    T* Find(const QString& name)
    {
        return FindControl<T>(window.get(), name);
    }

    QTabWidget* Tabs() { return Find<QTabWidget>(QStringLiteral("PageControl")); }

    void ShowPage(const QString& page)
    {
        Tabs()->setCurrentWidget(Find(page));
        QApplication::processEvents();
    }

    QStringList Snapshot(const QString& page) { return PageSnapshot(Find(page)); }

    QStringList OtherPages(const QString& page)
    {
        QStringList all;
        for (const char* other : kPages) {
            if (page != QLatin1String(other))
                all << Snapshot(QString::fromUtf8(other));
        }
        return all;
    }

    // Every edit of the page holds its own name.
    void FillWithNames(const QString& page)
    {
        for (QLineEdit* edit : Find(page)->findChildren<QLineEdit*>())
            edit->setText(edit->objectName());
    }

    void Click(const QString& name)
    {
        QWidget* w = Find(name);
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(8, w->height() / 2));
    }

    // What every confirmation must have shown, checked once it was answered.
    static void VerifyConfirmation(const SeenBox& seen)
    {
        QVERIFY2(seen.opened, "no confirmation box was opened");
        QVERIFY2(!seen.leftOpen, "the answer did not close the box");
        QCOMPARE(seen.icon, QMessageBox::Question);
        QVERIFY(seen.iconDrawn);
        QCOMPARE(seen.text, QStringLiteral("Limpar todos os campos?"));
        QCOMPARE(seen.buttons, QMessageBox::Yes | QMessageBox::Cancel);
        QCOMPARE(seen.defaultButton, QMessageBox::Yes);
        QCOMPARE(seen.escapeButton, QMessageBox::Cancel);
    }

    // The page control takes the focus through its tab bar.
    static QString FocusName()
    {
        QWidget* w = QApplication::focusWidget();
        if (!w)
            return QStringLiteral("(none)");
        if (qobject_cast<QTabWidget*>(w->parentWidget()) && w->objectName() == QStringLiteral("qt_tabwidget_tabbar"))
            return w->parentWidget()->objectName();
        return w->objectName();
    }

    QStringList TabWalk(const QString& page, int presses)
    {
        ShowPage(page);
        Tabs()->setFocus(Qt::TabFocusReason);
        QStringList visited = {FocusName()};
        for (int i = 0; i < presses; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << FocusName();
        }
        return visited;
    }
};
