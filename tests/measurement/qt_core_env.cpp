// The program always has a QCoreApplication when it opens a port; so do these tests.
#include "tests/support/qt_test_application.h"

#include <QCoreApplication>

VESK_QT_TEST_APPLICATION(QCoreApplication);
