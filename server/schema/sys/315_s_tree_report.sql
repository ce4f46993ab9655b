-- Configured reports: one row per menu node whose screen is a configured report (tree_id = NodeID).
-- qryType 依存储过程 (S_Tree.MainSQL names a server procedure) or 依表或视图 (MainSQL is a statement),
-- empty while not configured; qryPK the master's key fields; frmType 是 when a master row drills
-- down to a detail; dqryPK the master column handed to the detail as dpk; dqryTbName the detail
-- statement (beginning with select) or procedure; rptShowType 表格/卡片/子报表/图表;
-- isUseMainQry '1' when the detail also gets the query panel's values.
create table S_Tree_Report (
  tree_id integer not null,
  qryType varchar(20),
  qryPK varchar(100),
  frmType varchar(10),
  dqryPK varchar(100),
  dqryTbName text,
  rptShowType varchar(10),
  isUseMainQry varchar(1),
  primary key (tree_id)
);
