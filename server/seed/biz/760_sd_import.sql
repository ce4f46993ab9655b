-- The tables that travel between the sites, with the levels that may send and receive them:
-- headquarters send prices and receive the plants' customers, contracts and task sheets.
insert into Sd_ImportSource (tabName, tabCnName, tranOPT, PkName, TSQL, DSQL, FName, tindata, toutdata, dindata, doutdata, sindata, soutdata) values
  ('crm_customer', '客户资料', 3, 'custid', 'select * from crm_customer where factid =:#factid#', 'delete from crm_customer where factid =:#factid#', 'Customer', '1', '1', '1', '1', '1', '1'),
  ('SD_Ordh', '销售合同', 3, 'ordid', 'select * from SD_Ordh where ordfactid =:#factid#', 'delete from SD_Ordh where ordfactid =:#factid#', 'Contract', '1', '0', '1', '1', '0', '1'),
  ('sd_Price', '报价单', 1, 'stgid', 'select * from sd_Price', 'delete from sd_Price', 'Price', '0', '1', '1', '1', '1', '0'),
  ('pd_shiph', '生产任务单', 2, 'compid,factid,shipid', 'select * from pd_shiph where factid =:#factid# and shipdate =:#btdate#', 'delete from pd_shiph where factid =:#factid# and shipdate =:#btdate#', 'ShipPlan', '1', '0', '1', '1', '0', '1')
on conflict do nothing;
