-- Grid-report templates per menu node; rptName is also the local file name under report/.
create table S_Tree_rptTemp (
  id @AUTOID,
  tree_id integer,
  rptName varchar(100),
  ext varchar(10),
  rptEntity @BLOB,
  updatedate @DATETIME
);

create index if not exists ix_S_Tree_rptTemp_tree on S_Tree_rptTemp (tree_id);
