// A node that produces data: signals its changes, forwards passes to its users along the links.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dataflow/YADataLink.h"
#include "dataflow/YADataUser.h"
#include "dataflow/YAUpdateSource.h"
#include "foundation/SimpleList.h"

class YAResult;
class YAWorkbookDocObject;

class YADataSource : public YAUpdateSource, public YADataUser {
 public:
  // Forwarding codes (ForwardToUsers).
  enum ForwardCode {
    kForwardChanged = 0,
    kForwardInvalidated = 1,
    kForwardRecalcChanged = 2,
    kForwardRecalcAll = 3,
    kForwardInvalidError = 4,
    kForwardChangedError = 5,
  };

  // Takes the manager of another source (results pass their owner's).
  explicit YADataSource(YADataSource* sibling);
  // Takes the manager of the owner's workbook.
  explicit YADataSource(YAWorkbookDocObject* owner);
  // Drops every user link, then unregisters from the manager.
  ~YADataSource() override;

  void Calculate(YARecalcManager* run, int force) override;
  int IsIdle() override;
  void ResetPending() override;
  void AddPending() override;
  void InputChanged(std::uint32_t mask, YARecalcManager* run) override;
  void InputRecalculated(std::uint32_t mask, int code, YARecalcManager* run) override;
  void InputInvalidated(std::uint32_t mask) override;
  int UsesSource(const void* source) override;
  int IsInUse() override;

  void ResetPendingMarked(std::uint32_t mark) override;
  int IsIdleMarked(std::uint32_t mark) override;
  int UsesSourceMarked(const void* source, std::uint32_t mark) override;
  int IsInUseMarked(std::uint32_t mark) override;

  // Writes the node's warnings to the manager; answers whether it still has any.
  virtual int ReportWarnings();
  virtual int AllUsersIdle();
  // Checks the parameters (id just edited, or -1 for all) through ReportParamError.
  virtual int ValidateInputs(int id);
  // Turns the input mask into the output mask before recomputation.
  virtual void UpdateOutputMask();
  // Computes the data of one result on demand; 0 when it has none.
  virtual int CalculateResult(YAResult* result, int flag);

  // Links user to this source: user recomputes when an output in selector
  // changed, and receives value as its input mask.
  void AddUser(YADataUser* user, std::uint32_t selector, std::uint32_t value);
  // ORs mask into the input mask and tells the manager (the workbook becomes modified).
  void Changed(std::uint32_t mask);
  // Moves every user link of other to this source, selectors and values unchanged.
  void TakeUsersFrom(YADataSource* other);
  // Reports one parameter error; lists this source unless paramId is the one
  // being validated. 0 when paramId is validatedId or -1, else resultSoFar.
  int ReportParamError(int validatedId, int paramId, int messageId, const char* text, int resultSoFar);
  // Unlinks link from the users and hands it back to the manager.
  void RemoveUserLink(YADataLink* link);
  void ForwardToUsers(int code, YARecalcManager* run);
  // The dot edge lines of this source (results omitted when asked).
  void DescribeLinks(std::vector<std::string>& lines, int omitResults) const;

  YARecalcManager* GetManager() const { return manager_; }
  // Called by a manager that goes before its sources: links are then freed here.
  void DetachManager() { manager_ = nullptr; }
  YADataLink* FirstUserLink() const { return users_.head; }
  std::uint32_t GetOutputMask() const { return outputMask_; }
  int tag = 0;  // result objects keep their creator's value here

 protected:
  std::uint32_t outputMask_ = 0;  // outputs changed in this pass; 0 between passes

 private:
  void Register();

  SimpleList<YADataLink> users_;
  YARecalcManager* manager_ = nullptr;  // not owned
};
