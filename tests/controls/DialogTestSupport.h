// Driving a modal dialog by simulated input: acting on it once it is open, retyping a field, its buttons.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <QTimer>
#include <functional>

// Runs `drive` on the modal dialog once it is open.
template <typename Dialog>
void WhenOpen(std::function<void(Dialog&)> drive) {
  QTimer::singleShot(0, [drive] {
    auto* d = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    drive(*d);
  });
}

inline void Retype(QLineEdit* field, const QString& text) {
  field->selectAll();
  QTest::keyClick(field, Qt::Key_Delete);
  QTest::keyClicks(field, text);
}

inline QPushButton* Ok(QDialogButtonBox* box) { return box->button(QDialogButtonBox::Ok); }
inline QPushButton* Cancel(QDialogButtonBox* box) { return box->button(QDialogButtonBox::Cancel); }
