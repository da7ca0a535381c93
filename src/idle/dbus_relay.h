// SPDX-License-Identifier: MIT
// A D-Bus signal handed on to a function: Qt connects bus signals only to slots.
#pragma once

#include <QDBusMessage>
#include <QObject>
#include <functional>
#include <utility>

namespace orvi {

class DBusRelay : public QObject {
  Q_OBJECT

 public:
  explicit DBusRelay(std::function<void(const QDBusMessage&)> onSignal)
      : onSignal_(std::move(onSignal)) {}

 public Q_SLOTS:
  void Receive(const QDBusMessage& message) { onSignal_(message); }

 private:
  std::function<void(const QDBusMessage&)> onSignal_;
};

}  // namespace orvi
