#pragma once
#include "platform/toolkit/forms.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>

// Every test starts with no default instance made.
class ToolkitTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        forms::destroyAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};
