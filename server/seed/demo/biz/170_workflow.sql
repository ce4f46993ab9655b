-- One audit workflow: a purchase request passes three steps in a chain.
insert into SYS_WorkFlowSetup (FlowtypeNO, FlowtypeName, memo) values
  ('CG01', '采购申请审批', '请购单逐级审批')
on conflict do nothing;

insert into SYS_WorkFlowSetupA (FlowTypeNO, FlowNO, FlowName, PriorFlowNO, NextFlowNO, FactQty) values
  ('CG01', '01', '部门经理审核', '', '02', '申请部门负责人'),
  ('CG01', '02', '仓库主管审核', '01', '03', '核对库存'),
  ('CG01', '03', '总经理批准', '02', '', '最终批准')
on conflict do nothing;
