// Fonts need a QGuiApplication; the tests run under the offscreen platform.
#include "tests/support/qt_test_application.h"

#include <QGuiApplication>

VESK_QT_TEST_APPLICATION(QGuiApplication);
