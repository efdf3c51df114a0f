#include "cli/Keyboard.h"

#include "platform/TerminalKeys.h"

namespace {

class TerminalKeyboard : public Keyboard {
 public:
  TerminalKeyboard(std::unique_ptr<TerminalKeys> keys, std::function<void(Key)> onKey)
      : Keyboard(std::move(onKey)), keys_(std::move(keys)) {}

  void ProcessMessages() override {
    for (char byte : keys_->Read()) {
      if (const std::optional<Key> key = decoder_.Take(byte)) Tell(*key);
    }
  }

  void WaitForMessage(uint32_t ms) override { keys_->Wait(ms); }

 private:
  std::unique_ptr<TerminalKeys> keys_;
  KeyDecoder decoder_;
};

}  // namespace

std::unique_ptr<Keyboard> OpenKeyboard(const std::string& trackFile,
                                       std::function<void(Key)> onKey) {
  std::unique_ptr<TerminalKeys> keys = OpenTerminalKeys(trackFile);
  if (!keys) return nullptr;
  return std::make_unique<TerminalKeyboard>(std::move(keys), std::move(onKey));
}
