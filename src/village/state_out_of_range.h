#pragma once
// The error raised when a state machine is asked to start the routine of a `currentState` value that
// its enumeration does not define. The state machine stops there.
#include <stdexcept>
#include <string>
#include <string_view>

class StateOutOfRange : public std::out_of_range {
 public:
  StateOutOfRange(std::string_view owner, int value)
      : std::out_of_range("currentState: " + std::to_string(value) + " is not a state of " +
                          std::string(owner)),
        value_(value) {}

  int value() const { return value_; }

 private:
  int value_;
};
