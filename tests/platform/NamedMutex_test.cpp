#include "winapi/NamedMutex.h"

#include <gtest/gtest.h>

#include "ReceiverProcess.h"
#include "RuntimeDir.h"
#include "winapi/LastError.h"

// The first handle owns the mutex; a second one gets ERROR_ALREADY_EXISTS until the owner closes.
TEST(NamedMutex, SecondHolderSeesItExists) {
  RuntimeDir runtime;
  HANDLE first = CreateMutexA(nullptr, TRUE, "QM-Brindle");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  HANDLE second = CreateMutexA(nullptr, TRUE, "QM-Brindle");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  HANDLE other = CreateMutexA(nullptr, TRUE, "QM-Brindle 2");
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  EXPECT_TRUE(CloseHandle(second));
  EXPECT_TRUE(CloseHandle(first));
  EXPECT_TRUE(CloseHandle(other));
  HANDLE again = CreateMutexA(nullptr, TRUE, "QM-Brindle");
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  EXPECT_TRUE(CloseHandle(again));
}

// A holder in another process that is killed leaves the mutex free.
TEST(NamedMutex, KilledHolderFreesIt) {
  RuntimeDir runtime;
  ReceiverProcess holder(runtime.path(), {"--mutex-only"});
  ASSERT_TRUE(holder.started());
  EXPECT_EQ(holder.mutexLine(), "mutex 1 0");
  HANDLE blocked = CreateMutexA(nullptr, TRUE, "QM-Brindle");
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  CloseHandle(blocked);
  holder.kill();
  HANDLE free = CreateMutexA(nullptr, TRUE, "QM-Brindle");
  ASSERT_NE(free, nullptr);
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  CloseHandle(free);
}

// Handles that are not open mutex handles, and calls this mutex cannot honour, fail cleanly.
TEST(NamedMutex, BadCalls) {
  RuntimeDir runtime;
  EXPECT_FALSE(CloseHandle(nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  HANDLE mutex = CreateMutexA(nullptr, TRUE, "once");
  EXPECT_TRUE(CloseHandle(mutex));
  EXPECT_FALSE(CloseHandle(mutex));
  EXPECT_EQ(CreateMutexA(nullptr, FALSE, "QM-Brindle"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(CreateMutexA(nullptr, TRUE, ""), nullptr);
  EXPECT_EQ(CreateMutexA(nullptr, TRUE, nullptr), nullptr);
}
