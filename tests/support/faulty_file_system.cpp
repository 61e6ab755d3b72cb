/*
 * Wraps a disk file system so that chosen operations on chosen files fail with a chosen error.
 * Each call looks up a fault by the file's last path component, ignoring case, and by stage; open,
 * link, rename, list, status, find and create faults fail the call without touching the disk. Read
 * faults wrap the opened input in FaultyInput and write or commit faults wrap the started output
 * in FaultyOutput, so the failure comes after a set number of bytes or at commit.
 */
#include "support/faulty_file_system.h"

#include <algorithm>
#include <string_view>

#include "text/text.h"

namespace ventax::testing {

namespace {

class FaultyInput final : public files::InputFile {
 public:
  FaultyInput(std::unique_ptr<files::InputFile> file, const Fault& fault)
      : file_(std::move(file)), left_(fault.after), fault_error_(fault.error) {}

  // Reads pass through, each capped at the bytes still allowed; the read that finds none left
  // records the error and returns 0, as does every later one. With after 10 and 8-byte buffers: 8,
  // then 2, then 0 with the error set.
  std::size_t read(std::span<std::uint8_t> buffer) override {
    if (error_ != 0) return 0;
    if (left_ == 0) {
      error_ = fault_error_;
      return 0;
    }
    std::size_t count = file_->read(buffer.first(std::min(buffer.size(), left_)));
    left_ -= count;
    return count;
  }
  files::Status status() const override {
    return error_ != 0 ? files::Status::reading(error_) : file_->status();
  }
  // Moving back does not give back the bytes a read fault allows.
  files::Status seek(std::uint64_t offset) override {
    // Once faulted, a seek leaves the file where it is and returns the same error.
    return error_ != 0 ? status() : file_->seek(offset);
  }

 private:
  std::unique_ptr<files::InputFile> file_;
  std::size_t left_;
  int fault_error_;
  int error_ = 0;
};

class FaultyOutput final : public files::OutputFile {
 public:
  FaultyOutput(std::unique_ptr<files::OutputFile> file, const Fault& fault)
      : file_(std::move(file)), fault_(fault), left_(fault.after) {}

  // Under a write fault, a write that would pass the allowed count hands on only its first left_
  // bytes and records the error; later writes are dropped. With after 10: a 6-byte write passes,
  // the next writes 4 and fails. A write that exactly uses up the count succeeds.
  void write(std::span<const std::uint8_t> bytes) override {
    if (error_ != 0) return;
    if (fault_.at == FaultAt::write && bytes.size() > left_) {
      file_->write(bytes.first(left_));
      error_ = fault_.error;
      return;
    }
    // Under a commit fault left_ also counts down, clamped at zero so it cannot wrap.
    left_ -= std::min(left_, bytes.size());
    file_->write(bytes);
  }
  files::Status finish() override {
    // A faulted file is discarded instead of finished, and the fault's writing error is returned.
    if (error_ != 0) {
      file_->discard();
      return status();
    }
    return file_->finish();
  }
  files::Status commit() override {
    if (files::Status finished = finish(); !finished.ok()) return finished;
    // A commit fault fires only after finish succeeded; the file is then discarded and the error
    // returned in place of committing.
    if (fault_.at == FaultAt::commit && error_ == 0) error_ = fault_.error;
    if (error_ != 0) {
      file_->discard();
      return status();
    }
    return file_->commit();
  }
  void discard() override { file_->discard(); }
  files::Status status() const override {
    return error_ != 0 ? files::Status::writing(error_) : file_->status();
  }
  bool rename_failed() const override { return file_->rename_failed(); }

 private:
  std::unique_ptr<files::OutputFile> file_;
  Fault fault_;
  std::size_t left_;
  int error_ = 0;
};

}  // namespace

const Fault* FaultyFileSystem::fault_for(const std::string& path, FaultAt at) const {
  std::string_view trimmed = path;
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.remove_suffix(1);
  const std::string name = text::split_path(std::string(trimmed)).name;
  for (const Fault& fault : faults_) {
    if (fault.at == at && text::equals_ignore_case(fault.name, name)) return &fault;
  }
  return nullptr;
}

files::OpenedFile FaultyFileSystem::open_for_reading(const std::string& path) {
  if (const Fault* fault = fault_for(path, FaultAt::open)) {
    return {nullptr, files::Status::reading(fault->error)};
  }
  files::OpenedFile opened = disk_.open_for_reading(path);
  // Only a file the disk actually opened gets wrapped; a real open failure comes back as it is.
  if (const Fault* fault = fault_for(path, FaultAt::read); fault && opened.file) {
    opened.file = std::make_unique<FaultyInput>(std::move(opened.file), *fault);
  }
  return opened;
}

files::LinkedFile FaultyFileSystem::link_aside(const std::string& path, const std::string& prefix) {
  if (const Fault* fault = fault_for(path, FaultAt::link))
    return {{}, files::Status::writing(fault->error)};
  return disk_.link_aside(path, prefix);
}

files::Status FaultyFileSystem::rename_file(const std::string& from, const std::string& to) {
  // Rename faults are matched on the destination name.
  if (const Fault* fault = fault_for(to, FaultAt::rename))
    return files::Status::writing(fault->error);
  return disk_.rename_file(from, to);
}

files::DirectoryListing FaultyFileSystem::list_directory(const std::string& directory) {
  if (const Fault* fault = fault_for(directory, FaultAt::list))
    return {{}, files::Status::reading(fault->error)};
  return disk_.list_directory(directory);
}

files::PathStatus FaultyFileSystem::status(const std::string& path) {
  if (const Fault* fault = fault_for(path, FaultAt::status)) {
    return {std::nullopt, files::Status::reading(fault->error)};
  }
  return disk_.status(path);
}

files::FoundName FaultyFileSystem::find_ignoring_case(const std::string& path) {
  if (const Fault* fault = fault_for(path, FaultAt::find)) {
    return {std::nullopt, files::Status::reading(fault->error)};
  }
  return disk_.find_ignoring_case(path);
}

files::StartedFile FaultyFileSystem::start_replacing(const std::string& path) {
  if (const Fault* fault = fault_for(path, FaultAt::create))
    return {nullptr, files::Status::writing(fault->error)};
  files::StartedFile started = disk_.start_replacing(path);
  const Fault* fault = fault_for(path, FaultAt::write);
  // One wrapper only: a write fault is used if there is one, otherwise a commit fault.
  if (fault == nullptr) fault = fault_for(path, FaultAt::commit);
  if (fault && started.file) {
    started.file = std::make_unique<FaultyOutput>(std::move(started.file), *fault);
  }
  return started;
}

}  // namespace ventax::testing
