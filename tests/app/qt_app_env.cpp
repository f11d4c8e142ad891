// One QApplication for every test of the window, under the offscreen platform.
#include "tests/support/qt_test_application.h"

#include <QApplication>

VESK_QT_TEST_APPLICATION(QApplication);
