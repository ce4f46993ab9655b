-- Audit workflow types and their steps, chained through the previous and next step numbers;
-- FactQty holds the step's remark.
create table SYS_WorkFlowSetup (
  FlowtypeNO varchar(20) not null,
  FlowtypeName varchar(50),
  memo varchar(200),
  primary key (FlowtypeNO)
);

create table SYS_WorkFlowSetupA (
  FlowTypeNO varchar(20) not null,
  FlowNO varchar(20) not null,
  FlowName varchar(50),
  PriorFlowNO varchar(20),
  NextFlowNO varchar(20),
  FactQty varchar(200),
  primary key (FlowTypeNO, FlowNO)
);
