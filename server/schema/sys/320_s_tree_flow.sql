-- The flow chart of a menu branch carries the branch's text beside it; the chart administration
-- screen writes it with the chart.
create table S_Tree_Flow (
  tree_id integer not null,
  flowName varchar(100),
  Chart @BLOB,
  BkColor integer,
  primary key (tree_id)
);
