// Precompiled for the test executables: the test framework and the window headers.
#include "widgets.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
